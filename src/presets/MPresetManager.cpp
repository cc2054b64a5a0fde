#include "presets/MPresetManager.h"

#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetStore.h"

MPresetManager::MPresetManager (PluginProcessor& processorToUse)
    : processor (processorToUse)
{
    PresetStore::getPresetRoot().createDirectory();

    setOpaque (false);
    setInterceptsMouseClicks (false, true);

    processor.redDotPending = processor.getStateEntry (redDotStateKey, extraTypeName).toString().getIntValue();
    refreshPresetNameFromState();
}

MPresetManager::~MPresetManager() = default;

void MPresetManager::setTheme (PhosphorTheme* newTheme)
{
    theme = newTheme;
    repaint();
}

void MPresetManager::refreshPresetNameFromState()
{
    const auto name = processor.getStateEntry (presetNameKey, extraTypeName).toString();
    const auto base = PresetStore::getPresetRoot().getChildFile (name + presetExtension).getFileNameWithoutExtension();

    if (base.isNotEmpty() && base != presetName)
    {
        presetName = base;
        repaint();
    }
}

void MPresetManager::clearRedDot()
{
    processor.setStateEntry (0, redDotStateKey, extraTypeName);
    processor.redDotPending = 0;
    processor.stopTimer (0);
}

void MPresetManager::loadDefaultPresetIfNewInstance()
{
    if (! processor.wrapperTypeName.equalsIgnoreCase ("AAX")
        || PluginProcessor::hasExtraEntries (processor.valueTreeState))
        return;

    auto& store = processor.presetStore;
    store.setValueTreeState (&processor.valueTreeState);
    store.setUndoManager (&processor.undoManager);
    store.loadDefaultPreset (processor);
    refreshPresetNameFromState();
}

void MPresetManager::paint (juce::Graphics& g)
{
    if (theme == nullptr)
        return;

    // The title row of the unscaled 420 x 290 panel is 22 high.
    const auto titleRow = getLocalBounds().withHeight (juce::roundToInt ((float) getHeight() * 22.0f / 290.0f));
    g.setColour (theme->colourForLevel (0.7f));
    g.setFont (theme->getFont (11.0f));
    g.drawText (presetName, titleRow, juce::Justification::centred, true);
}
