/*
 * Provides a label with an inline editor that Tab commits, telling the owner whether Shift was
 * held. When editing starts, the label creates an editor styled like itself, and editorShown can
 * swap in a separate text for editing. Tab posts a message that later runs commitFromTab, which
 * closes the editor and then calls the matching callback. Listeners and callbacks may delete the
 * label on the way, so the code checks that it still exists before going on.
 */
#include "editor/EditableValueLabel.h"

EditableValueLabel::TabAwareEditor::TabAwareEditor (EditableValueLabel* ownerLabel)
    : juce::TextEditor (juce::String(), 0), owner (ownerLabel)
{
}

bool EditableValueLabel::TabAwareEditor::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::tabKey)
        return juce::TextEditor::keyPressed (key);

    // The commit replaces this editor, so it waits until the key event is over.
    const bool shiftWasDown = key.getModifiers().isShiftDown();
    // The label may be deleted before the message runs, in which case the safe pointer is null.
    // The Shift state is captured now because the key may be up by then.
    juce::MessageManager::callAsync ([label = juce::Component::SafePointer<EditableValueLabel> (owner), shiftWasDown] {
        if (label != nullptr)
            label->commitFromTab (shiftWasDown);
    });
    // Marks Tab as handled, so it is not also used for moving the keyboard focus.
    return true;
}

void EditableValueLabel::NoOutlineEditorLookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int,
                                                                            juce::TextEditor&)
{
}

//==============================================================================
EditableValueLabel::EditableValueLabel (const juce::String& name, const juce::String& labelText)
    : juce::Label (name, labelText)
{
}

EditableValueLabel::~EditableValueLabel()
{
    // The label's own base destroys an open editor only after this class's
    // members are gone: detach it from the look-and-feel that dies first.
    if (auto* openEditor = getCurrentTextEditor())
        openEditor->setLookAndFeel (nullptr);
}

juce::TextEditor* EditableValueLabel::createEditorComponent()
{
    // The label takes ownership of the returned editor, so it is not deleted here.
    auto* newEditor = new TabAwareEditor (this);
    newEditor->setMultiLine (false);
    newEditor->setJustification (getJustificationType());
    // With the label's own border and no indents, the text keeps its place when editing starts.
    newEditor->setBorder (getBorderSize());
    newEditor->setIndents (0, 0);
    newEditor->applyFontToAllText (getFont());
    // Copied before the individual colours are set, so those below win over the label's explicit
    // ones.
    copyAllExplicitColoursTo (*newEditor);
    newEditor->setLookAndFeel (&noOutlineLookAndFeel);

    const auto textColour = findColour (juce::Label::textWhenEditingColourId);
    const auto background = findColour (juce::Label::backgroundWhenEditingColourId);
    newEditor->setColour (juce::TextEditor::textColourId, textColour);
    newEditor->setColour (juce::TextEditor::backgroundColourId, background);
    newEditor->setColour (juce::TextEditor::highlightedTextColourId, textColour);
    newEditor->setColour (juce::TextEditor::highlightColourId, textColour.withAlpha ((juce::uint8) 76));
    newEditor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    newEditor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    newEditor->setColour (juce::CaretComponent::caretColourId, textColour);
    // The text colour id affects text inserted later; this call also recolours text already
    // present.
    newEditor->applyColourToAllText (textColour, true);
    newEditor->setColour (juce::TextEditor::textColourId, textColour);
    return newEditor;
}

void EditableValueLabel::editorShown (juce::TextEditor* shownEditor)
{
    const juce::Component::SafePointer<EditableValueLabel> self (this);
    juce::Label::editorShown (shownEditor);

    // The label's listeners may have closed the editor or deleted the label.
    if (self == nullptr || shownEditor == nullptr || shownEditor != getCurrentTextEditor() || ! editTextFunction)
        return;

    // Replaces the text without notifying listeners, and with everything selected the first key
    // typed overwrites it.
    shownEditor->setText (editTextFunction(), false);
    shownEditor->selectAll();
}

void EditableValueLabel::commitFromTab (bool shiftWasDown)
{
    const juce::Component::SafePointer<EditableValueLabel> self (this);
    // Passing false keeps what was typed. If the editor has already closed, this does nothing and
    // the callback still runs.
    hideEditor (false);
    if (self == nullptr)
        return;

    // Copied first: the callback may replace itself or delete the label.
    const auto callback = shiftWasDown ? onShiftTab : onTab;
    if (callback)
        callback();
}
