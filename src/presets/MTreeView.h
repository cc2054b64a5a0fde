#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "theme/PhosphorTheme.h"

// The browser's folder tree: the framework's tree view with the browser's
// look. No background of its own, a frame over its top, left and bottom
// edges, the selected row filled across its whole width, no connecting lines,
// an indent of 8 pixels until the owner sets one (the look-and-feel is never
// asked), and every key handed to the owner and consumed, so none of the
// framework's tree keys (or the viewport's scrolling keys) run. The rows
// never scroll sideways: they fit the tree. Its items are MTreeViewItem
// objects. Message thread only.
class MTreeView : public juce::TreeView
{
public:
    static constexpr int defaultIndentSize = 8;

    explicit MTreeView (const juce::String& componentName = {});
    ~MTreeView() override;

    // A negative size gives the default of 8 pixels.
    void setIndentSize (int newIndentSize);

    // Stores the theme (rows and frame use it; nothing is repainted) and
    // colours the selection and the scroll bars from it.
    void setTheme (PhosphorTheme* newTheme);

    // Scrolls the rows so that the item's row (or, below a closed folder, the
    // row that stands for it) shows, measured on the rows' sizes as they are
    // now. The framework's own scrollToKeepItemVisible measures the layout of
    // its last asynchronous update, which after a folder was opened or the
    // rows were given their heights is the previous one.
    void scrollToShowItem (const juce::TreeViewItem* item);

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    // Never opaque, whatever the background colour: nothing fills the tree.
    void colourChanged() override;

    std::function<bool (const juce::KeyPress&)> onKeyPress;
    // A folder or a preset was moved by a drop on one of the items (from, to).
    std::function<void (const juce::File&, const juce::File&)> onMovedByDrop;
    PhosphorTheme* theme = nullptr;

private:
    // Holds the rows' left edge at the tree's left edge. The framework makes
    // its content wider than the widest row, so a drag near an edge would
    // scroll the rows sideways, cutting off the chevrons, with no bar to
    // scroll them back.
    struct HorizontalPin : juce::ComponentListener
    {
        explicit HorizontalPin (juce::Viewport& viewportToPin);
        ~HorizontalPin() override;
        void componentMovedOrResized (juce::Component& content, bool wasMoved, bool wasResized) override;

        juce::Viewport& viewport;
        juce::Component::SafePointer<juce::Component> content;
    };

    std::unique_ptr<HorizontalPin> horizontalPin;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MTreeView)
};
