#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "theme/PhosphorTheme.h"

// The rows of the preset list: the presets of one folder, or the favourites.
// (Small first form; the full model lands separately.)
class MListBoxModel : public juce::ListBoxModel
{
public:
    int getNumRows() override { return files.size(); }
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;

    void setFolder (const juce::File& newFolder);
    void setFavouritesMode (bool on);
    void loadFavourites();
    void saveFavourites();
    void addFavourite (const juce::File& preset);
    void removeFavourite (const juce::File& preset);
    int indexOfFile (const juce::File& file) const;
    juce::File getFileForRow (int row) const;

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
};
