#pragma once

#include "presets/MTreeViewItem.h"

// The "Favorites" node: selecting it reports the preset root's "FAV" child,
// which stands for the favourites view and is never created, so the node
// never opens and takes no drops. Its parent's listing of folders leaves it
// where it is.
class FavoritesTreeItem : public MTreeViewItem
{
public:
    explicit FavoritesTreeItem (std::function<void (const juce::File&)> onSelected);

    // The path that stands for the favourites view: the one place that names it.
    static juce::File favouritesFolder();

    bool mightContainSubItems() override { return false; }
    juce::String getUniqueName() const override { return "virtual:FAVORITES"; }
    bool isListedFolder() const override { return false; }
    void paintItem (juce::Graphics& g, int width, int height) override;
};
