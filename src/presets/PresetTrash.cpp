#include "presets/PresetTrash.h"

#include <utility>

#if JUCE_LINUX
 #include <gio/gio.h>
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

Outcome remove (const juce::File& fileOrFolder)
{
    if (! fileOrFolder.exists())
        return Outcome::failed;

    if (moveToTrash (fileOrFolder))
        return Outcome::movedToTrash;

    if (fileOrFolder.isDirectory())
        fileOrFolder.deleteRecursively();
    else
        fileOrFolder.deleteFile();

    return fileOrFolder.exists() ? Outcome::failed : Outcome::deletedPermanently;
}

TrashMover setTrashMover (TrashMover newMover)
{
    return std::exchange (replacementMover(), std::move (newMover));
}
} // namespace PresetTrash
