#pragma once

#include "presets/MTreeViewItem.h"
#include "processor/PresetStore.h"

// The "Favorites" node: stands for the favourites view, never a folder.
class FavoritesTreeItem : public MTreeViewItem
{
public:
    explicit FavoritesTreeItem (std::function<void (const juce::File&)> onSelected)
        : MTreeViewItem (PresetStore::getPresetRoot().getChildFile ("FAV"), std::move (onSelected))
    {
    }

    bool mightContainSubItems() override { return false; }
    void itemOpennessChanged (bool) override {}
    void paintItem (juce::Graphics& g, int width, int height) override
    {
        g.setColour (juce::Colours::yellow);
        g.drawText ("Favorites", 0, 0, width, height, juce::Justification::centredLeft, true);
    }
};
