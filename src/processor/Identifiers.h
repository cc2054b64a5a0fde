#pragma once

#include <juce_core/juce_core.h>

// The identifier strings the whole plug-in shares: parameter IDs, product and
// folder names, the state tree's type names and the keys of its "EXTRA"
// entries. Every part of the code uses these, never its own copy of the text.
extern const juce::String driveParamId;
extern const juce::String flavorParamId;
extern const juce::String trimParamId;
extern const juce::String bypassParamId;
extern const juce::String matchParamId;

extern const juce::String productName;
extern const juce::String presetExtension;
extern const juce::String stateTypeId;
extern const juce::String productFolderName;
extern const juce::String extraTypeName;

extern const juce::String versionKey;
extern const juce::String windowHeightKey;
extern const juce::String windowWidthKey;
extern const juce::String presetNameKey;
extern const juce::String redDotStateKey;
extern const juce::String intensityKey;
