/*
 * Feeds the preset list with the files of one folder or with the starred presets, and keeps the
 * stars in the shared settings file. setFolder and setFavouritesMode refill the row array that
 * painting, clicks and drags index into. A click on a star goes through toggleStar to
 * saveFavourites, which merges this instance's changes into what the file holds; other clicks
 * select the row and report its file. Two lists carry the merge: the favourites as they are now
 * and as they were last read or written.
 */
#include "presets/MListBoxModel.h"

#include "presets/DragDescriptions.h"
#include "presets/FavouritesSettings.h"
#include "presets/MListBox.h"
#include "processor/Identifiers.h"
#include "theme/JuceCompat.h"

#include <algorithm>
#include <vector>

namespace
{
juce::String baseName (const juce::File& file)
{
    return file.getFileNameWithoutExtension();
}

bool isListablePreset (const juce::File& file)
{
    return ! file.getFileName().startsWithChar ('.') && file.hasFileExtension (presetExtension);
}

// A five-pointed star filling most of the square, point up: the black star
// (filled) or the white star (outlined) of the font it stands in for.
juce::Path makeStarPath (juce::Rectangle<float> square)
{
    juce::Path path;
    const auto outer = square.getWidth() * 0.45f;
    path.addStar (square.getCentre(), 5, outer * 0.4f, outer);
    return path;
}

int starMargin (int rowHeight)
{
    return juce::jmax (rowHeight / 8, 2);
}

// A 26 px row gives a margin of 3 and a star of 20. At 16 px the margin is 2 and the remaining 12
// is raised to the minimum of 14.
int starSize (int rowHeight)
{
    return juce::jmax (rowHeight - 2 * starMargin (rowHeight), 14);
}
} // namespace

MListBoxModel::MListBoxModel() : sharedState (std::make_shared<Empty>())
{
}

MListBoxModel::~MListBoxModel() = default;

int MListBoxModel::getNumRows()
{
    return files.size();
}

// Painting and click testing share this square, so the star reacts where it is drawn.
juce::Rectangle<int> MListBoxModel::starArea (int rowHeight)
{
    const int m = starMargin (rowHeight);
    const int s = starSize (rowHeight);
    return { m, m, s, s };
}

void MListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // The array can be refilled before the list box updates its content, so a row may be past its
    // end.
    if (row < 0 || row >= files.size())
        return;

    const auto c = theme != nullptr ? theme->colourForLevel (0.85f) : juce::Colours::white;
    if (selected)
        g.fillAll (c.withAlpha ((juce::uint8) 0x66));

    const auto& file = files.getReference (row);
    const auto star = starArea (height);
    const bool favourite = isFavourite (file);

    // Drawn as a path: the theme's typeface, the default one while an editor
    // is open, has no star glyphs.
    const auto starPath = makeStarPath (star.toFloat());
    if (favourite)
    {
        g.setColour (juce::Colour (0xffffff00));
        g.fillPath (starPath);
    }
    else
    {
        g.setColour (c);
        g.strokePath (starPath, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered));
    }

    const int x = star.getRight() + juce::jmax (height / 6, 6);
    g.setColour (c);
    g.setFont (JuceCompat::makeDefaultFont ((float) height * 0.8f));
    g.drawText (baseName (file), juce::Rectangle<float> ((float) x, 0.0f, (float) juce::jmax (width - x - 4, 0), (float) height),
                juce::Justification::centredLeft, true);
}

void MListBoxModel::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    if (row < 0 || row >= files.size() || listBox == nullptr)
        return;

    auto* viewport = listBox->getViewport();
    const int rh = listBox->getRowHeight();
    // Row top in the list's coordinates: row 5 at 26 px, scrolled by 40, lies 130 - 40 = 90 px
    // below the viewport's top. The event may come from a child component, so its position is
    // converted to the same coordinates.
    const int rowTop = viewport->getY() + row * rh - viewport->getViewPositionY();
    const auto local = e.getEventRelativeTo (listBox).getPosition() - juce::Point<int> (viewport->getX(), rowTop);

    if (starArea (rh).contains (local))
    {
        // Only the favourites change here, not the row array, so the row still names the same
        // preset afterwards, even in the favourites view. The return keeps a star click from
        // selecting or opening the preset.
        toggleStar (row);
        listBox->updateContent();
        const int contentWidth = viewport->getViewedComponent() != nullptr ? viewport->getViewedComponent()->getWidth()
                                                                           : viewport->getWidth();
        listBox->repaint (viewport->getX(), rowTop, contentWidth, rh);
        if (onFavouritesChanged)
            onFavouritesChanged (files[row]);
        return;
    }

    auto* list = dynamic_cast<MListBox*> (e.eventComponent);
    if (list == nullptr && e.eventComponent != nullptr)
        list = e.eventComponent->findParentComponentOfClass<MListBox>();
    if (list != nullptr)
        list->selectRow (row, true, true);

    // Selecting can run the model's selection callback, so the row is checked against the array
    // again.
    if (row < files.size() && onFileClicked)
        onFileClicked (files[row]);
}

void MListBoxModel::toggleStar (int row)
{
    const auto file = files[row];
    if (isFavourite (file))
        removeFavourite (file);
    else
        addFavourite (file);
}

void MListBoxModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (row >= 0 && row < files.size() && onFileDoubleClicked)
        onFileDoubleClicked (files[row]);
}

juce::var MListBoxModel::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    juce::Array<juce::File> dragged;
    for (int i = 0; i < rows.size(); ++i)
    {
        const int row = rows[i];
        if (row >= 0 && row < files.size())
            dragged.add (files[row]);
    }

    // An empty description tells the list box to start no drag; a single file with another
    // extension refuses the whole drag.
    if (dragged.isEmpty())
        return {};
    for (const auto& file : dragged)
        if (! file.hasFileExtension (presetExtension))
            return {};

    return DragDescriptions::makeFilesDragDescription (dragged);
}

juce::Array<juce::File> MListBoxModel::sortByBaseName (juce::Array<juce::File> filesToSort)
{
    if (filesToSort.size() < 2)
        return filesToSort;

    // Each base name is taken once, and the sort takes n log n comparisons:
    // an exchange sort over the files themselves took seconds for a folder
    // of a few thousand presets.
    struct Entry
    {
        juce::String name;
        juce::File file;
    };
    std::vector<Entry> entries;
    entries.reserve ((size_t) filesToSort.size());
    for (const auto& file : filesToSort)
        entries.push_back ({ baseName (file), file });

    // Stable, so files whose base names differ only in letter case keep the order they came in.
    std::stable_sort (entries.begin(), entries.end(),
                      [] (const Entry& a, const Entry& b) { return a.name.compareIgnoreCase (b.name) < 0; });

    juce::Array<juce::File> sorted;
    sorted.ensureStorageAllocated ((int) entries.size());
    for (const auto& entry : entries)
        sorted.add (entry.file);
    return sorted;
}

// Leaves the favourites view and reads the folder from disk; a path that is no folder leaves the
// list empty. The list box is not told here, so the caller has to update it.
void MListBoxModel::setFolder (const juce::File& newFolder)
{
    favouritesMode = false;
    folder = newFolder;
    files.clear();
    if (! folder.isDirectory())
        return;

    const auto children = folder.findChildFiles (juce::File::findFiles, false, "*");
    for (const auto& child : children)
        if (isListablePreset (child) && ! baseName (child).equalsIgnoreCase ("Default"))
            files.add (child);

    files = sortByBaseName (files);

    // Added after the sort so that it stays on top: Bass, Default and Arp become Default, Arp,
    // Bass.
    for (const auto& child : children)
        if (isListablePreset (child) && baseName (child).equalsIgnoreCase ("Default"))
            files.insert (0, child);
}

void MListBoxModel::setFavouritesMode (bool on)
{
    favouritesMode = on;
    files.clear();
    if (! on)
    {
        // Goes back to the folder shown last, which the favourites view leaves untouched.
        setFolder (folder);
        return;
    }

    for (const auto& path : favourites)
    {
        if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
            continue;
        const juce::File file (path);
        // A favourite whose file is missing is not shown, but its entry stays in the favourites
        // and shows again once the file is back.
        if (file.existsAsFile() && file.hasFileExtension (presetExtension))
            files.add (file);
    }

    files = sortByBaseName (files);
    if (listBox != nullptr)
        listBox->updateContent();
}

void MListBoxModel::loadFavourites()
{
    favourites.clear();
    storedFavourites.clear();
    if (settingsFile == nullptr)
        return;

    // The same list goes into both members: one takes the edits, the other is the baseline that
    // saveFavourites compares them with.
    storedFavourites = FavouritesSettings::readStored (*settingsFile);
    favourites = storedFavourites;
}

// Example: this instance read A and B and removed B, while the file now holds A, B and C. The
// change is "B left", so A and C are written. Without a settings file the favourites live in
// memory alone.
void MListBoxModel::saveFavourites()
{
    if (settingsFile == nullptr)
        return;

    // Another instance may have written the file since this one read it: the
    // file's current list takes only this instance's own changes.
    const auto merged = FavouritesSettings::applyChanges (FavouritesSettings::readStored (*settingsFile),
                                                          storedFavourites, favourites);
    settingsFile->setValue (FavouritesSettings::favouritesKey(), FavouritesSettings::join (merged));
    // Written at once, even when this object's copy already held that text,
    // so the next instance to change a favourite reads this change.
    settingsFile->save();
    favourites = merged;
    // The baseline must move along, or the next save would apply the same changes again and undo
    // what another instance did in between.
    storedFavourites = merged;
}

void MListBoxModel::addFavourite (const juce::File& preset)
{
    if (! favourites.contains (preset.getFullPathName()))
        favourites.add (preset.getFullPathName());
    // Saves even when the star was already there, which also brings in other instances' changes.
    saveFavourites();
}

void MListBoxModel::removeFavourite (const juce::File& preset)
{
    favourites.removeString (preset.getFullPathName(), true);
    saveFavourites();
}

// Works for a single preset and for a folder. Moving /p/Old to /p/New turns /p/Old/Bass into
// /p/New plus the rest after the old path, /Bass; an entry under /p/Older is no child of /p/Old
// and stays.
void MListBoxModel::moveFavourites (const juce::File& from, const juce::File& to)
{
    // What the file holds now, other instances' stars included.
    if (settingsFile != nullptr)
        loadFavourites();

    const auto oldPath = from.getFullPathName();
    // A starred preset takes its entries in every letter case along; entries
    // only in another letter case star nothing and stay as they are.
    const bool starred = favourites.contains (oldPath);
    juce::StringArray moved;
    for (const auto& entry : favourites)
    {
        // Only absolute paths name presets.
        if (! juce::File::isAbsolutePath (entry))
            moved.add (entry);
        else if (starred && entry.equalsIgnoreCase (oldPath))
            moved.addIfNotAlreadyThere (to.getFullPathName());
        else if (juce::File (entry).isAChildOf (from))
            moved.add (to.getFullPathName() + juce::File (entry).getFullPathName().substring (oldPath.length()));
        else
            moved.add (entry);
    }

    // Nothing moved, so the file is not written.
    if (moved == favourites)
        return;

    favourites = moved;
    saveFavourites();
}

bool MListBoxModel::isFavourite (const juce::File& preset) const
{
    // Letter case counts here, unlike in removeFavourite.
    return favourites.contains (preset.getFullPathName());
}

int MListBoxModel::indexOfFile (const juce::File& file) const
{
    // Compares the path text, so letter case counts even where the file system ignores it.
    const auto path = file.getFullPathName();
    for (int i = 0; i < files.size(); ++i)
        if (files.getReference (i).getFullPathName() == path)
            return i;
    return -1;
}

juce::File MListBoxModel::getFileForRow (int row) const
{
    // Any row outside the list, such as the -1 of indexOfFile, gives an empty file.
    return juce::isPositiveAndBelow (row, files.size()) ? files[row] : juce::File();
}
