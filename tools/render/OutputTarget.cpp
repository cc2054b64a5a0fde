/*
 * Opens an output path, buffers the bytes written to it and then completes or discards the result.
 * open follows links and chooses by what it finds: a pipe, character device or socket is written
 * directly, a regular or new file under a temporary name in the same folder. write fills a buffer
 * that flushBuffer empties; finish flushes, closes and renames the temporary file to the final
 * path. abandon, which the destructor calls on an unfinished target, removes it instead.
 * InterruptCleanup knows the temporary path from creation until rename or removal.
 */
#include "OutputTarget.h"

#include "InterruptCleanup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
constexpr size_t bufferSize = 1 << 20;
constexpr int maximumLinkDepth = 40;

juce::String quoted (const juce::String& path)
{
    return "\"" + path + "\"";
}

juce::String octal (unsigned int mode)
{
    char text[16] = {};
    std::snprintf (text, sizeof (text), "%04o", mode);
    return text;
}

juce::String systemError (int code)
{
    return juce::String (std::strerror (code));
}

// The path with every symbolic link of its last part followed; a link whose
// target does not exist yet resolves to that target.
std::optional<std::string> followLinks (std::string path, juce::String& error, const juce::String& displayPath)
{
    // A turn follows one link and the last one must find something else, so 39 links in a row are
    // accepted and a loop ends in the error below. Without this step the rename in finish would
    // replace the link instead of the file it points to.
    for (int depth = 0; depth < maximumLinkDepth; ++depth)
    {
        struct stat info
        {
        };
        if (::lstat (path.c_str(), &info) != 0 || ! S_ISLNK (info.st_mode))
            return path;

        // st_size can be 0 for links in some file systems such as /proc, hence the extra room;
        // readlink adds no closing zero, so the returned length is used.
        std::vector<char> target ((size_t) info.st_size + 256);
        const auto length = ::readlink (path.c_str(), target.data(), target.size() - 1);
        if (length < 0)
        {
            error = "the output " + quoted (displayPath) + " is a link that cannot be read (" + systemError (errno) + ")";
            return std::nullopt;
        }
        std::string next (target.data(), (size_t) length);
        // A relative target counts from the link's own folder: /out/a.wav pointing to b.wav gives
        // /out/b.wav.
        if (next.empty() || next.front() != '/')
        {
            const auto slash = path.find_last_of ('/');
            next = (slash == std::string::npos ? std::string() : path.substr (0, slash + 1)) + next;
        }
        path = next;
    }
    error = "the output " + quoted (displayPath) + " is a chain of links that does not end";
    return std::nullopt;
}

// Whether the permission bits let this process write an existing file (root
// may write any file that has a write bit at all).
bool mayWrite (const std::string& path)
{
    return ::geteuid() == 0 || ::access (path.c_str(), W_OK) == 0;
}

int connectToSocket (const std::string& path, int& failure)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof (address.sun_path))
    {
        failure = ENAMETOOLONG;
        return -1;
    }
    std::memcpy (address.sun_path, path.c_str(), path.size() + 1);

    // EPROTOTYPE means the socket listens with another type, so the next one is tried on a new
    // descriptor; another failure ends the search. errno goes into failure before close can change
    // it.
    for (const auto type : { SOCK_STREAM, SOCK_SEQPACKET })
    {
        const auto descriptor = ::socket (AF_UNIX, type | SOCK_CLOEXEC, 0);
        if (descriptor < 0)
        {
            failure = errno;
            return -1;
        }
        if (::connect (descriptor, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0)
            return descriptor;
        failure = errno;
        ::close (descriptor);
        if (failure != EPROTOTYPE)
            break;
    }
    return -1;
}
} // namespace

std::unique_ptr<OutputTarget> OutputTarget::open (const juce::File& file, juce::String& error)
{
    const auto displayPath = file.getFullPathName();
    const auto resolved = followLinks (displayPath.toStdString(), error, displayPath);
    if (! resolved.has_value())
        return nullptr;
    const auto& path = *resolved;

    struct stat info
    {
    };
    if (::stat (path.c_str(), &info) == 0)
    {
        if (S_ISDIR (info.st_mode))
        {
            error = "the output " + quoted (displayPath) + " is a folder";
            return nullptr;
        }
        if (S_ISBLK (info.st_mode))
        {
            error = "the output " + quoted (displayPath) + " is a block device; the tool writes files, named pipes, character devices and sockets";
            return nullptr;
        }

        // Used for outputs without a temporary file, so finalPath and temporaryPath stay empty.
        // The message takes its reason from errno, which connectToSocket's caller therefore sets
        // by hand.
        const auto inPlace = [&] (Kind kind, int descriptor) -> std::unique_ptr<OutputTarget> {
            if (descriptor < 0)
            {
                error = "the output " + quoted (displayPath) + " (" + describe (kind) + ") cannot be opened for writing ("
                    + systemError (errno) + ")";
                return nullptr;
            }
            return std::unique_ptr<OutputTarget> (new OutputTarget (kind, descriptor, displayPath));
        };

        // Opening a pipe waits for its reader, as a shell's redirection does.
        if (S_ISFIFO (info.st_mode))
            return inPlace (Kind::namedPipe, ::open (path.c_str(), O_WRONLY | O_CLOEXEC));
        // O_NOCTTY keeps a terminal named as the output from becoming the program's controlling
        // terminal.
        if (S_ISCHR (info.st_mode))
            return inPlace (Kind::characterDevice, ::open (path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
        if (S_ISSOCK (info.st_mode))
        {
            int failure = 0;
            const auto descriptor = connectToSocket (path, failure);
            errno = failure;
            return inPlace (Kind::socket, descriptor);
        }
        if (! S_ISREG (info.st_mode))
        {
            error = "the output " + quoted (displayPath) + " is neither a file nor a pipe, device or socket";
            return nullptr;
        }
        // The rename in finish asks for rights on the folder, not on the file, so a protected file
        // would be replaced without complaint; the mode and, below, this user's right to write are
        // checked here instead. Mode 0444 is refused even for root.
        if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        {
            error = "the output file " + quoted (displayPath) + " is read-only (mode " + octal (info.st_mode & 07777)
                + "); it was left as it is";
            return nullptr;
        }
        if (! mayWrite (path))
        {
            error = "the output file " + quoted (displayPath) + " cannot be written by this user (mode "
                + octal (info.st_mode & 07777) + "); it was left as it is";
            return nullptr;
        }
    }
    else if (errno != ENOENT)
    {
        error = "the output " + quoted (displayPath) + " cannot be examined (" + systemError (errno) + ")";
        return nullptr;
    }

    const auto existing = ::stat (path.c_str(), &info) == 0;
    const auto slash = path.find_last_of ('/');
    // For /out.wav the slash is at 0, and the maximum keeps one character, so the folder is /
    // rather than empty.
    const auto folder = slash == std::string::npos ? std::string (".") : path.substr (0, std::max<size_t> (slash, 1));
    const auto name = slash == std::string::npos ? path : path.substr (slash + 1);

    struct stat folderInfo
    {
    };
    if (::stat (folder.c_str(), &folderInfo) != 0 || ! S_ISDIR (folderInfo.st_mode))
    {
        error = "the output folder " + quoted (juce::String (folder)) + " does not exist";
        return nullptr;
    }

    // The temporary file is made and registered for removal with the
    // interrupting signals held back, so an interruption never misses it.
    InterruptCleanup::BlockedSignals blocked;
    juce::Random random;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // The same folder normally means the same file system, where rename can swap the file in
        // one step.
        const auto candidate = folder + "/." + name + "." + juce::String::toHexString (random.nextInt64()).toStdString() + ".part";
        // O_EXCL refuses a name that exists, so no other file is overwritten; a clash draws a new
        // number, up to 100 attempts in all.
        const auto descriptor = ::open (candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno == EEXIST)
            continue;
        if (descriptor < 0)
        {
            error = "the output file " + quoted (displayPath) + " cannot be written: no file can be made in its folder "
                + quoted (juce::String (folder)) + " (" + systemError (errno) + ")";
            return nullptr;
        }

        InterruptCleanup::setTemporaryFile (candidate.c_str());
        if (existing)
        {
            // The owner first: changing it may clear set-id bits.
            [[maybe_unused]] const auto owned = ::fchown (descriptor, info.st_uid, info.st_gid);
            // If either call fails, the render goes on with the owner or mode the file already
            // has.
            [[maybe_unused]] const auto moded = ::fchmod (descriptor, info.st_mode & 07777);
        }

        auto target = std::unique_ptr<OutputTarget> (new OutputTarget (Kind::regularFile, descriptor, displayPath));
        target->finalPath = path;
        target->temporaryPath = candidate;
        return target;
    }
    error = "no temporary name is free beside the output file " + quoted (displayPath);
    return nullptr;
}

OutputTarget::OutputTarget (Kind k, int fd, juce::String shownPath)
    : kind (k), descriptor (fd), displayPath (std::move (shownPath)), buffer (bufferSize)
{
}

OutputTarget::~OutputTarget()
{
    if (! finished)
        abandon();
}

juce::String OutputTarget::describe (Kind k)
{
    switch (k)
    {
        case Kind::regularFile: return "file";
        case Kind::namedPipe: return "named pipe";
        case Kind::characterDevice: return "character device";
        case Kind::socket: return "socket";
    }
    return {};
}

// True means the bytes are taken, not that they have arrived: 1.5 MiB written to an empty buffer
// causes one flush at 1 MiB and leaves the rest for later, so an error can surface as late as
// finish.
bool OutputTarget::write (const void* data, size_t numBytes)
{
    if (descriptor < 0)
        return false;

    const auto* bytes = static_cast<const char*> (data);
    while (numBytes > 0)
    {
        const auto chunk = std::min (numBytes, buffer.size() - buffered);
        std::memcpy (buffer.data() + buffered, bytes, chunk);
        buffered += chunk;
        bytes += chunk;
        numBytes -= chunk;
        if (buffered == buffer.size() && ! flushBuffer())
            return false;
    }
    return true;
}

bool OutputTarget::flushBuffer()
{
    size_t sent = 0;
    while (sent < buffered)
    {
        // The system may take only part of the bytes, so sent marks where the next call goes on; a
        // call interrupted by a signal is repeated.
        const auto written = ::write (descriptor, buffer.data() + sent, buffered - sent);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // A result of 0 sets no errno, so it is reported as a full disk. EPIPE gets here only
            // where SIGPIPE does not end the process first.
            const auto code = written < 0 ? errno : ENOSPC;
            error = code == EPIPE ? "the reader of the output " + quoted (displayPath) + " closed it before the end"
                                  : "writing the output " + quoted (displayPath) + " failed (" + systemError (code) + ")";
            buffered = 0;
            return false;
        }
        sent += (size_t) written;
    }
    buffered = 0;
    return true;
}

bool OutputTarget::finish()
{
    if (descriptor < 0 || finished)
        return false;

    if (! flushBuffer())
    {
        abandon();
        return false;
    }

    // Down to the disk before the rename, so that the name never points at
    // a file whose contents a crash could still lose.
    if (kind == Kind::regularFile && ::fsync (descriptor) != 0)
    {
        error = "finishing the output " + quoted (displayPath) + " failed (" + systemError (errno) + ")";
        abandon();
        return false;
    }

    const auto closed = ::close (descriptor);
    const auto closeError = errno;
    // Cleared even when close fails, so abandon does not close the same number again, which might
    // by then belong to another file.
    descriptor = -1;
    if (closed != 0)
    {
        error = "finishing the output " + quoted (displayPath) + " failed (" + systemError (closeError) + ")";
        abandon();
        return false;
    }

    if (kind == Kind::regularFile)
    {
        // With the signals held, no handler can run between the rename and the clearing and act on
        // a name that is already gone.
        InterruptCleanup::BlockedSignals blocked;
        if (::rename (temporaryPath.c_str(), finalPath.c_str()) != 0)
        {
            error = "the output file " + quoted (displayPath) + " cannot be replaced (" + systemError (errno) + ")";
            ::unlink (temporaryPath.c_str());
            InterruptCleanup::clearTemporaryFile();
            finished = true;
            return false;
        }
        InterruptCleanup::clearTemporaryFile();
    }
    finished = true;
    return true;
}

void OutputTarget::abandon()
{
    // Bytes still in the buffer are dropped; a pipe, device or socket keeps what was already sent.
    if (descriptor >= 0)
        ::close (descriptor);
    descriptor = -1;

    if (kind == Kind::regularFile && ! temporaryPath.empty())
    {
        InterruptCleanup::BlockedSignals blocked;
        ::unlink (temporaryPath.c_str());
        InterruptCleanup::clearTemporaryFile();
    }
    finished = true;
}
