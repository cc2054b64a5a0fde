#pragma once

#include "presets/MTreeViewItem.h"

// The tree's invisible root above the favourites node and the preset root.
// It stands for no folder, so it takes no drops.
struct SuperRootItem : MTreeViewItem
{
    SuperRootItem();

    bool mightContainSubItems() override { return true; }
    juce::String getUniqueName() const override { return "superRoot"; }
    void itemOpennessChanged (bool) override {}
    void paintItem (juce::Graphics&, int, int) override {}
};
