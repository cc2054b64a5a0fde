#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A label for typing a value in place: its editor can open filled with the
// current value, all selected; Tab and Shift-Tab commit the text and then call
// the owner's callbacks; the editor draws no outline.
class EditableValueLabel : public juce::Label
{
public:
    // The text editor the label creates: Tab commits (asynchronously, once the
    // key event is over) instead of moving the focus.
    class TabAwareEditor : public juce::TextEditor
    {
    public:
        explicit TabAwareEditor (EditableValueLabel* ownerLabel);

        bool keyPressed (const juce::KeyPress& key) override;

    private:
        EditableValueLabel* owner;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabAwareEditor)
    };

    class NoOutlineEditorLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    };

    EditableValueLabel (const juce::String& name = {}, const juce::String& labelText = {});
    ~EditableValueLabel() override;

    std::function<void()> onTab; // after Tab committed the edit
    std::function<void()> onShiftTab; // after Shift-Tab committed the edit
    std::function<juce::String()> editTextFunction; // the text the editor opens with

protected:
    juce::TextEditor* createEditorComponent() override;
    void editorShown (juce::TextEditor* shownEditor) override;

private:
    NoOutlineEditorLookAndFeel noOutlineLookAndFeel;

    // Commits the edit as Return does, then calls onTab or onShiftTab.
    void commitFromTab (bool shiftWasDown);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditableValueLabel)
};
