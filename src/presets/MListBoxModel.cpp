#include "presets/MListBoxModel.h"

#include "processor/PresetFiles.h"
#include "theme/JuceCompat.h"

void MListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row >= files.size())
        return;

    const auto c = theme != nullptr ? theme->colourForLevel (0.85f) : juce::Colours::white;
    if (selected)
        g.fillAll (c.withAlpha ((juce::uint8) 0x66));

    g.setColour (c);
    g.setFont (JuceCompat::makeDefaultFont ((float) height * 0.8f));
    g.drawText (files.getReference (row).getFileNameWithoutExtension(), juce::Rectangle<int> (height, 0, width - height, height),
                juce::Justification::centredLeft, true);
}

void MListBoxModel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (row < files.size() && onFileClicked)
        onFileClicked (files[row]);
}

void MListBoxModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    if (row < files.size() && onFileDoubleClicked)
        onFileDoubleClicked (files[row]);
}

void MListBoxModel::setFolder (const juce::File& newFolder)
{
    favouritesMode = false;
    folder = newFolder;
    files.clear();
    if (! folder.isDirectory())
        return;

    juce::Array<juce::File> others;
    for (const auto& child : folder.findChildFiles (juce::File::findFiles, false, "*"))
    {
        if (! PresetFiles::isPresetFile (child) || child.getFileName().startsWith ("."))
            continue;
        if (PresetFiles::isDefaultPreset (child))
            files.insert (0, child);
        else
            others.add (child);
    }

    std::sort (others.begin(), others.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFileNameWithoutExtension().compareIgnoreCase (b.getFileNameWithoutExtension()) < 0;
    });
    files.addArray (others);
}

void MListBoxModel::setFavouritesMode (bool on)
{
    favouritesMode = on;
    files.clear();
    if (! on)
    {
        setFolder (folder);
        return;
    }

    for (const auto& path : favourites)
        if (juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
            files.add (juce::File (path));

    if (listBox != nullptr)
        listBox->updateContent();
}

void MListBoxModel::loadFavourites()
{
    favourites.clear();
    if (settingsFile == nullptr)
        return;

    favourites.addLines (settingsFile->getValue ("favoritePresets"));
    favourites.removeEmptyStrings (true);
    favourites.removeDuplicates (true);
}

void MListBoxModel::saveFavourites()
{
    if (settingsFile != nullptr)
        settingsFile->setValue ("favoritePresets", favourites.joinIntoString ("\n"));
}

void MListBoxModel::addFavourite (const juce::File& preset)
{
    favourites.addIfNotAlreadyThere (preset.getFullPathName());
    saveFavourites();
}

void MListBoxModel::removeFavourite (const juce::File& preset)
{
    favourites.removeString (preset.getFullPathName(), true);
    saveFavourites();
}

int MListBoxModel::indexOfFile (const juce::File& file) const
{
    for (int i = 0; i < files.size(); ++i)
        if (files.getReference (i).getFullPathName() == file.getFullPathName())
            return i;
    return -1;
}

juce::File MListBoxModel::getFileForRow (int row) const
{
    return juce::isPositiveAndBelow (row, files.size()) ? files[row] : juce::File();
}
