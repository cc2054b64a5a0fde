#include "presets/MTreeView.h"

#include "presets/BrowserFrame.h"

namespace
{
const juce::Colour untintedGrey { 0xffd3d3d3 };
} // namespace

MTreeView::MTreeView (const juce::String& componentName) : juce::TreeView (componentName)
{
    juce::TreeView::setIndentSize (defaultIndentSize);

    // Unselected rows show only what their item paints.
    setColour (evenItemsColourId, juce::Colours::transparentBlack);
    setColour (oddItemsColourId, juce::Colours::transparentBlack);
    setColour (selectedItemBackgroundColourId, untintedGrey.withAlpha ((juce::uint8) 0x80));

    // Rows are exactly as wide as the tree and cut their names with an
    // ellipsis, but the framework makes its content 50 pixels wider than the
    // widest row: without this a horizontal scroll bar would always show.
    if (auto* viewport = getViewport())
    {
        viewport->setScrollBarsShown (true, false);
        horizontalPin = std::make_unique<HorizontalPin> (*viewport);
    }
}

MTreeView::HorizontalPin::HorizontalPin (juce::Viewport& viewportToPin)
    : viewport (viewportToPin), content (viewportToPin.getViewedComponent())
{
    if (content != nullptr)
        content->addComponentListener (this);
}

MTreeView::HorizontalPin::~HorizontalPin()
{
    if (content != nullptr)
        content->removeComponentListener (this);
}

void MTreeView::HorizontalPin::componentMovedOrResized (juce::Component& moved, bool wasMoved, bool)
{
    if (wasMoved && moved.getX() != 0)
        viewport.setViewPosition (0, viewport.getViewPositionY());
}

MTreeView::~MTreeView()
{
    onKeyPress = nullptr;
}

void MTreeView::setIndentSize (int newIndentSize)
{
    juce::TreeView::setIndentSize (newIndentSize < 0 ? defaultIndentSize : newIndentSize);
}

void MTreeView::setTheme (PhosphorTheme* newTheme)
{
    theme = newTheme;
    if (theme == nullptr)
    {
        setColour (selectedItemBackgroundColourId, untintedGrey.withAlpha ((juce::uint8) 0x80));
        return;
    }

    const auto thumb = theme->colourForLevel (0.7f);
    const auto track = thumb.brighter (0.1f).withAlpha ((juce::uint8) 0x66);
    setColour (selectedItemBackgroundColourId, thumb.withAlpha ((juce::uint8) 0x59));

    if (auto* viewport = getViewport())
    {
        for (auto* part : { static_cast<juce::Component*> (viewport),
                            static_cast<juce::Component*> (&viewport->getVerticalScrollBar()),
                            static_cast<juce::Component*> (&viewport->getHorizontalScrollBar()) })
        {
            part->setColour (juce::ScrollBar::thumbColourId, thumb);
            part->setColour (juce::ScrollBar::trackColourId, track);
        }
    }
}

void MTreeView::scrollToShowItem (const juce::TreeViewItem* item)
{
    auto* root = getRootItem();
    auto* viewport = getViewport();
    if (item == nullptr || root == nullptr || viewport == nullptr || item->getOwnerView() != this)
        return;

    // The row that shows: the item, or its highest closed ancestor.
    const auto* shown = item;
    for (auto* parent = item->getParentItem(); parent != nullptr; parent = parent->getParentItem())
        if (! parent->isOpen())
            shown = parent;

    // Rows top to bottom, as the framework lays them out: a hidden root's
    // own row lies above the top.
    int y = isRootItemVisible() ? 0 : -root->getItemHeight();
    int top = 0, height = 0;
    const std::function<void (const juce::TreeViewItem&)> layOut = [&] (const juce::TreeViewItem& row) {
        if (&row == shown)
        {
            top = y;
            height = row.getItemHeight();
        }
        y += row.getItemHeight();
        if (row.isOpen())
            for (int i = 0; i < row.getNumSubItems(); ++i)
                layOut (*row.getSubItem (i));
    };
    layOut (*root);

    // The content takes its new height now (the framework's update gives it
    // the same), so the view can be moved that far.
    if (auto* content = viewport->getViewedComponent(); content != nullptr && content->getHeight() != y)
        content->setSize (content->getWidth(), juce::jmax (0, y));

    const int viewTop = viewport->getViewPositionY();
    const int viewHeight = viewport->getViewHeight();
    if (top < viewTop)
        viewport->setViewPosition (viewport->getViewPositionX(), top);
    else if (top + height > viewTop + viewHeight)
        viewport->setViewPosition (viewport->getViewPositionX(), top + height - viewHeight);
}

void MTreeView::paint (juce::Graphics&)
{
}

void MTreeView::paintOverChildren (juce::Graphics& g)
{
    BrowserFrame::drawOpenRight (g, *this, theme);
}

bool MTreeView::keyPressed (const juce::KeyPress& key)
{
    if (onKeyPress)
        onKeyPress (key);
    return true;
}

void MTreeView::colourChanged()
{
    juce::TreeView::colourChanged();
    setOpaque (false);
}
