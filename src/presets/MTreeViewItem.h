#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// One folder of the browser's tree: lists its sub-folders when opened and
// reports its folder when selected. (Small first form; the full item lands
// separately.)
class MTreeViewItem : public juce::TreeViewItem
{
public:
    MTreeViewItem (const juce::File& folderToShow, std::function<void (const juce::File&)> onSelected);

    bool mightContainSubItems() override;
    juce::String getUniqueName() const override { return folder.getFullPathName(); }
    void itemOpennessChanged (bool isNowOpen) override;
    int getItemWidth() const override { return itemWidth; }
    int getItemHeight() const override { return itemHeight; }
    void paintItem (juce::Graphics& g, int width, int height) override;
    void itemSelectionChanged (bool isNowSelected) override;
    void itemClicked (const juce::MouseEvent&) override;

    juce::File folder;
    std::function<void (const juce::File&)> onFolderSelected;
    int itemHeight = 20;
    int itemWidth = 50;
};
