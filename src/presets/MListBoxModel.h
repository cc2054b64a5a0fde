#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "theme/PhosphorTheme.h"

// The rows of the preset list: the ".K48Preset" files of one folder (the
// Default preset first, the rest by name), or the user's favourites from
// every folder. Each row shows a star that marks its preset as a favourite.
// Favourites are full paths in the shared settings file; every change is
// applied to what the file holds at that moment, so instances that star
// presets at the same time keep each other's stars. Message thread only.
class MListBoxModel : public juce::ListBoxModel
{
public:
    struct Empty
    {
    };

    MListBoxModel();
    ~MListBoxModel() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& e) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;

    // Lists the folder; the list box is not refreshed (callers call
    // updateContent themselves).
    void setFolder (const juce::File& newFolder);
    // On: the favourites that exist as preset files, by name, and the list box
    // refreshed. Off: `folder` listed again.
    void setFavouritesMode (bool on);

    // Replaces `favourites` with what the settings file holds.
    void loadFavourites();
    // Stores the changes made to `favourites` since the file was last read or
    // written, on top of what the file holds now, and writes the file at once.
    // `favourites` then holds the stored list.
    void saveFavourites();
    void addFavourite (const juce::File& preset);
    // Removes the path in every letter case.
    void removeFavourite (const juce::File& preset);
    // After a preset or a folder was renamed or moved: the favourite of that
    // preset (in any letter case) and the favourites inside that folder (at
    // any depth) follow it to its new path. Applied to what the settings file
    // holds at that moment, so stars that another instance gave there since
    // are kept too.
    void moveFavourites (const juce::File& from, const juce::File& to);
    bool isFavourite (const juce::File& preset) const;

    int indexOfFile (const juce::File& file) const;
    juce::File getFileForRow (int row) const;

    // By base name ignoring case; files with equal base names keep their
    // order.
    static juce::Array<juce::File> sortByBaseName (juce::Array<juce::File> filesToSort);

    // The star square of a row of height rowHeight, in row coordinates.
    static juce::Rectangle<int> starArea (int rowHeight);

    std::function<void (const juce::File&)> onFileDoubleClicked;
    std::function<void (const juce::File&)> onFileClicked;
    juce::Array<juce::File> files;
    juce::File folder;
    std::function<void (const juce::File&)> onFavouritesChanged;
    juce::ListBox* listBox = nullptr;
    PhosphorTheme* theme = nullptr;
    juce::StringArray favourites;
    bool favouritesMode = false;
    juce::PropertiesFile* settingsFile = nullptr;
    std::shared_ptr<Empty> sharedState;

private:
    // The list as last read from or written to the settings file: what the
    // next save compares `favourites` with.
    juce::StringArray storedFavourites;

    void toggleStar (int row);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MListBoxModel)
};
