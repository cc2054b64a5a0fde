#pragma once

#include "presets/MTreeViewItem.h"

// The "Favorites" node: selecting it reports the preset root's "FAV" child,
// which stands for the favourites view and is never created, so the node
// never opens and takes no drops.
class FavoritesTreeItem : public MTreeViewItem
{
public:
    explicit FavoritesTreeItem (std::function<void (const juce::File&)> onSelected);

    static juce::String uniqueName() { return "virtual:FAVORITES"; }
    static juce::File favouritesFolder();

    bool mightContainSubItems() override { return false; }
    juce::String getUniqueName() const override { return uniqueName(); }
    void paintItem (juce::Graphics& g, int width, int height) override;
};
