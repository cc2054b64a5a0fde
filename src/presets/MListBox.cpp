/*
 * Draws the preset list's frame, passes its keys on and builds the picture for dragged rows. That
 * picture comes from the model's own paintListBoxItem, so the rows in it look like the rows in the
 * list.
 */
#include "presets/MListBox.h"

#include "presets/BrowserFrame.h"

MListBox::MListBox (const juce::String& name) : juce::ListBox (name, nullptr)
{
    setMouseClickGrabsKeyboardFocus (true);
}

MListBox::~MListBox()
{
    // Dropped first, so no key can reach the owner while the base class is torn down.
    onKeyPress = nullptr;
}

void MListBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::transparentBlack);
}

void MListBox::paintOverChildren (juce::Graphics& g)
{
    BrowserFrame::drawOpenRight (g, *this, theme);
}

bool MListBox::keyPressed (const juce::KeyPress& key)
{
    if (onKeyPress)
        onKeyPress (key);
    // The callback's own result is ignored.
    return true;
}

void MListBox::colourChanged()
{
    // The base class sets opacity from the background colour, so the two resets must follow it.
    juce::ListBox::colourChanged();
    setOpaque (false);
    if (auto* viewport = getViewport())
        viewport->setOpaque (false);
}

juce::ScaledImage MListBox::createSnapshotOfRows (const juce::SparseSet<int>& rows, int& imageX, int& imageY)
{
    auto* model = getModel();
    auto* viewport = getViewport();
    if (model == nullptr || viewport == nullptr)
        return {};

    // This is -1 when no row lies at the top, hence the floor at 0 below. The two extra rows cover
    // those cut off at either edge: 100 px of 30 px rows count as 3 on screen, but scrolled by 25
    // px they show parts of 5.
    const int firstOnScreen = getRowContainingPosition (0, viewport->getY());
    juce::Array<int> shown;
    juce::Rectangle<int> area;
    for (int row = juce::jmax (0, firstOnScreen); row < firstOnScreen + getNumRowsOnScreen() + 2; ++row)
    {
        if (rows.contains (row) && row < model->getNumRows())
        {
            shown.add (row);
            area = area.getUnion (getRowPosition (row, true));
        }
    }

    // Cuts off what is scrolled out of view; the offsets returned are in the list's coordinates.
    area = area.getIntersection (getLocalBounds());
    imageX = area.getX();
    imageY = area.getY();
    if (area.isEmpty())
        return {};

    // Drawn at twice the list's scale, as the framework does, so the picture
    // stays sharp on dense screens.
    const auto scale = juce::Component::getApproximateScaleFactorForComponent (this) * 2.0f;
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) area.getWidth() * scale),
                       juce::roundToInt ((float) area.getHeight() * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.fillAll (theme != nullptr ? theme->getBackgroundColour() : juce::Colours::black);

    for (const int row : shown)
    {
        const auto bounds = getRowPosition (row, true) - area.getPosition();
        juce::Graphics::ScopedSaveState state (g);
        // The clip is given in the picture's coordinates, so it must be set before the origin
        // moves to the row.
        g.reduceClipRegion (bounds);
        g.setOrigin (bounds.getPosition());
        model->paintListBoxItem (row, g, bounds.getWidth(), bounds.getHeight(), true);
    }

    g.setColour (BrowserFrame::colour (theme));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) area.getWidth(), (float) area.getHeight()), 1.0f);
    return { image, scale };
}
