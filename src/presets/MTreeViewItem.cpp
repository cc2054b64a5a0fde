#include "presets/MTreeViewItem.h"

#include "presets/MTreeView.h"
#include "theme/JuceCompat.h"

MTreeViewItem::MTreeViewItem (const juce::File& folderToShow, std::function<void (const juce::File&)> onSelected)
    : folder (folderToShow), onFolderSelected (std::move (onSelected))
{
}

bool MTreeViewItem::mightContainSubItems()
{
    if (getNumSubItems() > 0)
        return true;
    for (const auto& child : folder.findChildFiles (juce::File::findDirectories, false, "*"))
        if (! child.getFileName().startsWith ("."))
            return true;
    return false;
}

void MTreeViewItem::itemOpennessChanged (bool isNowOpen)
{
    if (! isNowOpen || folder == juce::File())
        return;

    clearSubItems();
    auto children = folder.findChildFiles (juce::File::findDirectories, false, "*");
    children.sort();
    for (const auto& child : children)
        if (! child.getFileName().startsWith ("."))
        {
            auto* item = new MTreeViewItem (child, onFolderSelected);
            item->itemHeight = itemHeight;
            addSubItem (item);
        }
}

void MTreeViewItem::paintItem (juce::Graphics& g, int width, int height)
{
    auto* tree = dynamic_cast<MTreeView*> (getOwnerView());
    const auto colour = tree != nullptr && tree->theme != nullptr ? tree->theme->colourForLevel (0.85f)
                                                                   : juce::Colours::white;
    g.setColour (colour);
    g.setFont (JuceCompat::makeDefaultFont ((float) height * 0.8f));
    g.drawText (folder.getFileName(), 0, 0, width, height, juce::Justification::centredLeft, true);
}

void MTreeViewItem::itemSelectionChanged (bool isNowSelected)
{
    if (isNowSelected && onFolderSelected && folder != juce::File())
        onFolderSelected (folder);
}

void MTreeViewItem::itemClicked (const juce::MouseEvent&)
{
    if (onFolderSelected && folder != juce::File())
        onFolderSelected (folder);
}
