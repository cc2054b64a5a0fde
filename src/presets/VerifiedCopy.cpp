#include "presets/VerifiedCopy.h"

#include "presets/PresetMoves.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace VerifiedCopy
{
namespace
{
namespace fs = std::filesystem;

constexpr size_t chunkBytes = 64 * 1024;

fs::path pathOf (const juce::File& file)
{
    return fs::u8path (file.getFullPathName().toRawUTF8());
}

// Removes one entry this copy made: a file, a link, or a folder once it is
// empty again (whatever else came into it stays).
void removeMadeEntry (const fs::path& path)
{
    std::error_code ignored;
    fs::remove (path, ignored);
}

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
class Descriptor
{
public:
    explicit Descriptor (int descriptorToOwn) : fd (descriptorToOwn) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }

    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;

    int get() const { return fd; }
    bool isOpen() const { return fd >= 0; }

    // Some file systems report a failed write only here.
    bool close() { return ::close (std::exchange (fd, -1)) == 0; }

private:
    int fd;
};

// Reads up to `wanted` bytes from `offset` on; fewer only at the end of the
// file. -1 on a read error.
ssize_t readAt (int fd, char* buffer, size_t wanted, off_t offset)
{
    size_t got = 0;
    while (got < wanted)
    {
        const auto n = ::pread (fd, buffer + got, wanted - got, offset + static_cast<off_t> (got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<size_t> (n);
    }
    return static_cast<ssize_t> (got);
}

bool writeAll (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto n = ::write (fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // a full disk or a size limit ends here
        data += n;
        size -= static_cast<size_t> (n);
    }
    return true;
}

// Every byte of `from` written into the new file `to`, forced to the disk
// and closed, each step checked. Gives the number of bytes copied, -1 on
// failure.
off_t writeCopy (int from, Descriptor& to)
{
    std::vector<char> buffer (chunkBytes);
    off_t copied = 0;
    for (;;)
    {
        const auto n = readAt (from, buffer.data(), buffer.size(), copied);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        if (! writeAll (to.get(), buffer.data(), static_cast<size_t> (n)))
            return -1;
        copied += n;
    }
    if (::fsync (to.get()) != 0 || ! to.close())
        return -1;
    return copied;
}

// The file at `copyPath` read back holds exactly the first `size` bytes of
// `from`, and nothing more.
bool holdsSameBytes (int from, const fs::path& copyPath, off_t size)
{
    Descriptor copy (::open (copyPath.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info
    {
    };
    if (! copy.isOpen() || ::fstat (copy.get(), &info) != 0 || info.st_size != size)
        return false;

    std::vector<char> expected (chunkBytes), actual (chunkBytes);
    for (off_t offset = 0;;)
    {
        const auto a = readAt (from, expected.data(), expected.size(), offset);
        const auto b = readAt (copy.get(), actual.data(), actual.size(), offset);
        if (a < 0 || a != b)
            return false;
        if (a == 0)
            return offset == size;
        if (std::memcmp (expected.data(), actual.data(), static_cast<size_t> (a)) != 0)
            return false;
        offset += a;
    }
}

bool copyRegularFile (const fs::path& sourcePath, const fs::path& destinationPath)
{
    // Not blocking on open: a FIFO named like a preset is refused below
    // instead of waiting for a writer.
    Descriptor from (::open (sourcePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info
    {
    };
    if (! from.isOpen() || ::fstat (from.get(), &info) != 0 || ! S_ISREG (info.st_mode))
        return false;

    // O_EXCL: the destination is made here, never an existing one replaced.
    Descriptor to (::open (destinationPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (! to.isOpen())
        return false;

    const auto copied = writeCopy (from.get(), to);
    if (copied >= 0 && holdsSameBytes (from.get(), destinationPath, copied))
        return true;

    removeMadeEntry (destinationPath);
    return false;
}

// True when this process may remove entries from the folder (the effective
// rights, so a caller that gave up its overrides is believed).
bool mayRemoveFrom (const fs::path& folder)
{
    return ::faccessat (AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}
#else
juce::File fileAt (const fs::path& path)
{
    return juce::File (juce::String::fromUTF8 (path.u8string().c_str()));
}

bool copyRegularFile (const fs::path& sourcePath, const fs::path& destinationPath)
{
    std::error_code error;
    if (! fs::is_regular_file (fs::symlink_status (sourcePath, error)) && ! fs::is_regular_file (fs::status (sourcePath, error)))
        return false;
    if (fs::symlink_status (destinationPath, error).type() != fs::file_type::not_found)
        return false;

    const auto source = fileAt (sourcePath);
    const auto destination = fileAt (destinationPath);
    juce::MemoryBlock bytes;
    if (! source.loadFileAsData (bytes))
        return false;

    bool written = false;
    {
        juce::FileOutputStream out (destination);
        written = out.openedOk() && out.write (bytes.getData(), bytes.getSize());
        out.flush();
        written = written && out.getStatus().wasOk();
    }

    juce::MemoryBlock readBack;
    if (written && destination.loadFileAsData (readBack) && readBack == bytes)
        return true;

    removeMadeEntry (destinationPath);
    return false;
}

bool mayRemoveFrom (const fs::path& folder)
{
    return fileAt (folder).hasWriteAccess();
}
#endif

bool existsAt (const fs::path& path)
{
    std::error_code error;
    // Anything that cannot be checked counts as there.
    return fs::symlink_status (path, error).type() != fs::file_type::not_found;
}

// Copies the folder into the new folder `to`, noting every entry it makes
// (in the order made) so that a failure can take them all back.
bool copyTree (const fs::path& from, const fs::path& to, std::vector<fs::path>& made)
{
    std::error_code error;
    if (! fs::create_directory (to, error)) // false too when `to` was there already
        return false;
    made.push_back (to);

    for (fs::directory_iterator entry (from, error); ! error && entry != fs::directory_iterator(); entry.increment (error))
    {
        const auto& child = entry->path();
        const auto target = to / child.filename();
        const auto type = entry->symlink_status (error).type();
        if (error)
            return false;

        if (type == fs::file_type::symlink)
        {
            const auto linkTarget = fs::read_symlink (child, error);
            if (error)
                return false;
            fs::create_symlink (linkTarget, target, error);
            if (error)
                return false;
            made.push_back (target);
        }
        else if (type == fs::file_type::directory)
        {
            if (! copyTree (child, target, made))
                return false;
        }
        else if (type == fs::file_type::regular && copyRegularFile (child, target))
        {
            made.push_back (target);
        }
        else
        {
            // Devices, FIFOs, sockets, and files that would not copy.
            return false;
        }
    }
    return ! error;
}

// Every folder from `folder` down (links not followed) lets this process
// remove what it holds.
bool mayRemoveTree (const fs::path& folder)
{
    if (! mayRemoveFrom (folder))
        return false;

    std::error_code error;
    for (fs::directory_iterator entry (folder, error); ! error && entry != fs::directory_iterator(); entry.increment (error))
        if (entry->symlink_status (error).type() == fs::file_type::directory && ! mayRemoveTree (entry->path()))
            return false;
    return ! error;
}
} // namespace

bool copyFile (const juce::File& source, const juce::File& destination)
{
    if (source.getFullPathName().isEmpty() || destination.getFullPathName().isEmpty())
        return false;
    return copyRegularFile (pathOf (source), pathOf (destination));
}

bool moveFile (const juce::File& source, const juce::File& destination)
{
    if (source.getFullPathName().isEmpty() || destination.getFullPathName().isEmpty() || existsAt (pathOf (destination)))
        return false;

    switch (PresetMoves::tryMoveWithoutReplacing (source, destination))
    {
        case PresetMoves::MoveResult::moved:
            return true;
        case PresetMoves::MoveResult::failed:
            return false;
        case PresetMoves::MoveResult::otherFileSystem:
            break;
    }

    if (! copyFile (source, destination))
        return false;
    if (source.deleteFile() && ! existsAt (pathOf (source)))
        return true;

    // The source stays where it was, so its copy goes again.
    removeMadeEntry (pathOf (destination));
    return false;
}

bool copyFolder (const juce::File& source, const juce::File& destination)
{
    if (! source.isDirectory() || destination.getFullPathName().isEmpty())
        return false;

    std::vector<fs::path> made;
    if (copyTree (pathOf (source), pathOf (destination), made))
        return true;

    for (auto entry = made.rbegin(); entry != made.rend(); ++entry)
        removeMadeEntry (*entry);
    return false;
}

bool moveFolder (const juce::File& source, const juce::File& destination)
{
    if (! source.isDirectory() || destination.getFullPathName().isEmpty() || existsAt (pathOf (destination)))
        return false;

    switch (PresetMoves::tryMoveWithoutReplacing (source, destination))
    {
        case PresetMoves::MoveResult::moved:
            return true;
        case PresetMoves::MoveResult::failed:
            return false;
        case PresetMoves::MoveResult::otherFileSystem:
            break;
    }

    // Checked first, so that the source is never left half removed beside a
    // whole copy for want of a right the check could have seen.
    const auto sourcePath = pathOf (source);
    if (! mayRemoveFrom (sourcePath.parent_path()) || ! mayRemoveTree (sourcePath))
        return false;

    if (! copyFolder (source, destination))
        return false;

    // Every file arrived: only now does the source go. Links inside are
    // removed, never followed.
    std::error_code error;
    fs::remove_all (sourcePath, error);
    return ! error && ! existsAt (sourcePath);
}
} // namespace VerifiedCopy
