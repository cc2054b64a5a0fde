/*
 * Runs the A|B compare buttons and the MATCH and BYPASS switches. Clicks on A|B and Copy act on
 * the shared ABStateSlots, and refreshSlotLabels() then reads the active slot back, so the buttons
 * only mirror the slots. MATCH and BYPASS take another route: attachments tie them straight to
 * their parameters. The slots and the parameter state may each be null, and the row still draws;
 * the theme may not be null and must outlive the row, which deregisters from it on destruction.
 */
#include "editor/UtilityRow.h"

#include "processor/Identifiers.h"

namespace
{
// The literal is split because a hex escape takes in every hex digit that follows: a B straight
// after \x92 would become part of the escape. The same holds for the A in the next string.
const juce::String copyAToBText = juce::String (juce::CharPointer_UTF8 ("A\xe2\x86\x92"
                                                                        "B"));
const juce::String copyBToAText = juce::String (juce::CharPointer_UTF8 ("B\xe2\x86\x92"
                                                                        "A"));
} // namespace

//==============================================================================
UtilityRow::ABToggleButton::ABToggleButton (PhosphorTheme* themeToUse)
    : PhosphorHoverButton<juce::Button> (themeToUse, "AB")
{
    setClickingTogglesState (false);
}

UtilityRow::ABToggleButton::~ABToggleButton() = default;

void UtilityRow::ABToggleButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    // One pixel is kept free on each side for the frame, and tiny sizes clamp to zero. At 58 x 24
    // this gives w = 56, h = 22 and m = 29, so A spans 1 to 29 and B spans 29 to 57.
    const float w = (float) juce::jmax (getWidth() - 2, 0);
    const float h = (float) juce::jmax (getHeight() - 2, 0);
    const float m = w / 2.0f + 1.0f;

    g.setFont (theme->getFont (11.0f));

    const auto drawHalf = [&] (juce::Rectangle<float> half, const juce::String& letter, bool lit) {
        if (lit)
        {
            g.setColour (theme->colourForLevel (0.85f));
            g.fillRect (half);
            // The letter takes the background colour so that it stands out against the filled
            // half.
            g.setColour (theme->backgroundColour);
        }
        else
        {
            g.setColour (theme->colourForLevel (shouldDrawButtonAsHighlighted ? 0.7f : 0.3f));
        }
        g.drawText (letter, half, juce::Justification::centred, false);
    };

    drawHalf ({ 1.0f, 1.0f, w / 2.0f, h }, "A", showsSlotA);
    drawHalf ({ m, 1.0f, w / 2.0f, h }, "B", ! showsSlotA);

    g.setColour (theme->colourForLevel (shouldDrawButtonAsHighlighted ? 0.7f : 0.18f));
    g.drawRect (juce::Rectangle<float> (1.0f, 1.0f, w, h), 1.0f);
    g.drawLine (m, 1.0f, m, h + 1.0f, 1.0f);
}

//==============================================================================
UtilityRow::UtilityRow (PhosphorTheme* themeToUse, juce::AudioProcessorValueTreeState* stateToUse,
                        ABStateSlots* slots)
    : theme (themeToUse),
      state (stateToUse),
      abSlots (slots),
      abButton (themeToUse),
      copyButton (themeToUse, {}),
      matchButton (themeToUse, "MATCH"),
      bypassButton (themeToUse, "BYPASS")
{
    jassert (theme != nullptr);

    theme->addListener (this);

    abButton.onClick = [this] { switchSlots(); };
    abButton.hoverText = "A|B -- compare two settings without losing either  click to switch slots";
    addAndMakeVisible (abButton);

    copyButton.onClick = [this] { copySlot(); };
    copyButton.hoverText = "Copy -- duplicate the current slot's settings onto the other";
    addAndMakeVisible (copyButton);

    // The Copy button was built with an empty text and gets its first label here.
    refreshSlotLabels();

    matchButton.setClickingTogglesState (true);
    matchButton.hoverText = "MATCH -- equal-loudness bypass reference  press in playback, re-press to re-capture";
    addAndMakeVisible (matchButton);
    // The attachment sets the button from the parameter and then keeps the two in step. It is
    // declared after its button in the class, so it is destroyed first, while the button still
    // exists; the BYPASS pair follows the same order.
    if (state != nullptr)
        matchAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (*state, matchParamId,
                                                                                                  matchButton);

    bypassButton.setClickingTogglesState (true);
    bypassButton.hoverText = "BYPASS -- take VORL out of the path  pair with MATCH for a level-matched check";
    addAndMakeVisible (bypassButton);
    if (state != nullptr)
        bypassAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (*state, bypassParamId,
                                                                                                   bypassButton);
}

UtilityRow::~UtilityRow()
{
    theme->removeListener (this);
}

//==============================================================================
void UtilityRow::switchSlots()
{
    if (abSlots == nullptr)
        return;

    // Stores the live state into the slot being left, fills a never-stored
    // slot with the live state and recalls the newly active one.
    if (abSlots->isSlotAActive())
        abSlots->selectSlotB();
    else
        abSlots->selectSlotA();

    refreshSlotLabels();
}

void UtilityRow::copySlot()
{
    if (abSlots == nullptr)
        return;

    abSlots->copyToOtherSlot();
    // Copying can change whether the slots differ, and the repaint in this call is what updates
    // the dot.
    refreshSlotLabels();
}

void UtilityRow::refreshSlotLabels()
{
    // Without slots the row shows A as active and offers the copy from A to B.
    const bool slotAActive = abSlots == nullptr || abSlots->isSlotAActive();

    if (abButton.showsSlotA != slotAActive)
    {
        abButton.showsSlotA = slotAActive;
        abButton.repaint();
    }

    copyButton.setButtonText (slotAActive ? copyAToBText : copyBToAText);
    // Unconditional, because the dot may have to appear or vanish although the active slot stayed
    // the same.
    repaint();
}

bool UtilityRow::showsSlotsDifferDot() const
{
    // Asked afresh at every paint and not cached, so a change in the slots shows only once the row
    // is repainted.
    return abSlots != nullptr && abSlots->slotsDiffer();
}

juce::Rectangle<float> UtilityRow::slotsDifferDotBounds() const
{
    // With Copy at 62, 0, 50 x 24 the dot lands at 114, 10, in the free space to the button's
    // right.
    const auto c = copyButton.getBounds().toFloat();
    return { c.getRight() + 2.0f, c.getCentreY() - 2.0f, 4.0f, 4.0f };
}

void UtilityRow::themeChanged()
{
    repaint();
}

//==============================================================================
void UtilityRow::paint (juce::Graphics& g)
{
    if (! showsSlotsDifferDot())
        return;

    g.setColour (theme->colourForLevel (0.85f));
    g.fillEllipse (slotsDifferDotBounds());
}

void UtilityRow::resized()
{
    const int width = getWidth();
    abButton.setBounds (0, 0, 58, 24);
    copyButton.setBounds (62, 0, 50, 24);
    // The right-hand pair is anchored to the row's right edge: at a width of 668, MATCH spans 502
    // to 582 and BYPASS 588 to 668.
    matchButton.setBounds (width - 166, 0, 80, 24);
    bypassButton.setBounds (width - 80, 0, 80, 24);

    // Looks up the row's callback when a text arrives, so onHoverText can be set or replaced after
    // this wiring. Running it again on a later resize merely assigns the same forwarders.
    const auto forward = [this] (const juce::String& text) {
        if (onHoverText)
            onHoverText (text);
    };
    abButton.onHoverText = forward;
    copyButton.onHoverText = forward;
    matchButton.onHoverText = forward;
    bypassButton.onHoverText = forward;
}
