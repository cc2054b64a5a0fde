#include "presets/PresetTrash.h"

#include <utility>

#if JUCE_LINUX
 #include <gio/gio.h>
#endif
#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <fcntl.h>
 #include <unistd.h>
#endif

namespace PresetTrash
{
namespace
{
TrashMover& replacementMover()
{
    static TrashMover mover;
    return mover;
}

bool moveToDesktopTrash (const juce::File& fileOrFolder)
{
#if JUCE_LINUX
    // The framework's Linux trash writes no .trashinfo (the desktop could not
    // restore the file) and fails when the trash folder is missing.
    GFile* file = g_file_new_for_path (fileOrFolder.getFullPathName().toRawUTF8());
    GError* error = nullptr;
    const auto trashed = g_file_trash (file, nullptr, &error) != FALSE;
    if (error != nullptr)
        g_error_free (error);
    g_object_unref (file);
    return trashed;
#else
    return fileOrFolder.moveToTrash();
#endif
}
} // namespace

bool moveToTrash (const juce::File& fileOrFolder)
{
    if (! fileOrFolder.exists())
        return false;

    const auto& mover = replacementMover();
    const auto moved = mover ? mover (fileOrFolder) : moveToDesktopTrash (fileOrFolder);
    return moved && ! fileOrFolder.exists();
}

bool deletePermanently (const juce::File& fileOrFolder)
{
    if (! fileOrFolder.exists())
        return false;

    if (fileOrFolder.isDirectory())
        fileOrFolder.deleteRecursively();
    else
        fileOrFolder.deleteFile();
    return ! fileOrFolder.exists();
}

bool mayDeletePermanently (const juce::File& fileOrFolder)
{
    const auto folder = fileOrFolder.getParentDirectory();
#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    // The effective rights, as the delete itself would meet them (a read-only
    // mount refuses even the administrator).
    return ::faccessat (AT_FDCWD, folder.getFullPathName().toRawUTF8(), W_OK | X_OK, AT_EACCESS) == 0;
#else
    return folder.hasWriteAccess();
#endif
}

Outcome remove (const juce::File& fileOrFolder)
{
    if (! fileOrFolder.exists())
        return Outcome::failed;

    if (moveToTrash (fileOrFolder))
        return Outcome::movedToTrash;

    return deletePermanently (fileOrFolder) ? Outcome::deletedPermanently : Outcome::failed;
}

TrashMover setTrashMover (TrashMover newMover)
{
    return std::exchange (replacementMover(), std::move (newMover));
}
} // namespace PresetTrash
