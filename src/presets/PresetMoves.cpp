#include "presets/PresetMoves.h"

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <cerrno>
 #include <cstdio>
 #include <fcntl.h>
 #include <sys/stat.h>
#endif

namespace PresetMoves
{
namespace
{
#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
bool statOf (const juce::File& file, struct stat& info)
{
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
}

// 0 on success, else the error number of the rename.
int renameWithoutReplacing (const juce::File& source, const juce::File& newName)
{
    const auto* from = source.getFullPathName().toRawUTF8();
    const auto* to = newName.getFullPathName().toRawUTF8();
 #if JUCE_LINUX && defined(RENAME_NOREPLACE)
    // The kernel refuses the rename when something took the name meanwhile;
    // file systems without that check fall back to the plain rename below.
    if (::renameat2 (AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
 #endif
    return ::rename (from, to) == 0 ? 0 : errno;
}
#endif
} // namespace

bool isSameEntry (const juce::File& a, const juce::File& b)
{
#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    // Another link to the same file under a different name counts as another
    // entry: renaming onto it would leave both names in place.
    if (! a.getFullPathName().equalsIgnoreCase (b.getFullPathName()))
        return false;

    struct stat infoA
    {
    };
    struct stat infoB
    {
    };
    return statOf (a, infoA) && statOf (b, infoB) && infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
#else
    // Windows names ignore letter case, and so does juce::File's comparison there.
    return a.exists() && a == b;
#endif
}

bool isFreeFor (const juce::File& source, const juce::File& newName)
{
    return ! newName.exists() || isSameEntry (source, newName);
}

bool moveWithoutReplacing (const juce::File& source, const juce::File& newName)
{
    return tryMoveWithoutReplacing (source, newName) == MoveResult::moved;
}

MoveResult tryMoveWithoutReplacing (const juce::File& source, const juce::File& newName)
{
    if (! source.exists() || ! isFreeFor (source, newName))
        return MoveResult::failed;
    if (source.getFullPathName() == newName.getFullPathName())
        return MoveResult::moved;

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    // A case-only change on a case-insensitive mount names the source itself:
    // the plain rename then just changes the letters.
    if (isSameEntry (source, newName))
        return ::rename (source.getFullPathName().toRawUTF8(), newName.getFullPathName().toRawUTF8()) == 0
            ? MoveResult::moved
            : MoveResult::failed;

    const auto error = renameWithoutReplacing (source, newName);
    if (error == 0)
        return MoveResult::moved;
    return error == EXDEV ? MoveResult::otherFileSystem : MoveResult::failed;
#else
    // The system's own move would copy to another volume unchecked.
    if (source.getVolumeSerialNumber() != newName.getParentDirectory().getVolumeSerialNumber())
        return MoveResult::otherFileSystem;
    // moveFileTo deletes the target first only when it is another file, and
    // isFreeFor has ruled that out.
    return source.moveFileTo (newName) ? MoveResult::moved : MoveResult::failed;
#endif
}
} // namespace PresetMoves
