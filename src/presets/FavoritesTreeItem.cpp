/*
 * Supplies the path that stands for the favourites view and paints the node's label. The
 * constructor hands that path to the base item.
 */
#include "presets/FavoritesTreeItem.h"

#include "presets/MTreeView.h"
#include "processor/PresetStore.h"
#include "theme/JuceCompat.h"

FavoritesTreeItem::FavoritesTreeItem (std::function<void (const juce::File&)> onSelected)
    : MTreeViewItem (favouritesFolder(), std::move (onSelected))
{
}

juce::File FavoritesTreeItem::favouritesFolder()
{
    return PresetStore::getPresetRoot().getChildFile ("FAV");
}

void FavoritesTreeItem::paintItem (juce::Graphics& g, int width, int height)
{
    auto* tree = getOwnerTree();
    // The tree and its theme may each be absent; white then replaces the theme colour.
    g.setColour (tree != nullptr && tree->theme != nullptr ? tree->theme->colourForLevel (0.85f) : juce::Colours::white);
    g.setFont (JuceCompat::makeDefaultFont ((float) height * 0.9f));
    g.drawText ("Favorites", juce::Rectangle<int> ((int) ((float) width * 0.12f), 0, juce::jmax (width, 0), height),
                juce::Justification::centredLeft, true);
}
