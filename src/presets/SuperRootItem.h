#pragma once

#include "presets/MTreeViewItem.h"

// The tree's invisible root above the favourites node and the preset root.
struct SuperRootItem : MTreeViewItem
{
    SuperRootItem() : MTreeViewItem ({}, {}) {}
    bool mightContainSubItems() override { return true; }
    void itemOpennessChanged (bool) override {}
};
