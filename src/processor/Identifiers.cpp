/*
 * Defines the shared strings; the include is needed because the header's extern declarations give
 * these const objects the external linkage they would otherwise lack.
 */
#include "processor/Identifiers.h"

const juce::String driveParamId { "qv_k48_drive_s" };
const juce::String flavorParamId { "qv_k48_flavor_s" };
const juce::String trimParamId { "qv_k48_trim_s" };
const juce::String bypassParamId { "qv_k48_bypass_btn" };
const juce::String matchParamId { "qv_k48_match_btn" };

const juce::String productName { "K48 Vorl" };
const juce::String presetExtension { ".K48Preset" };
// withWindowSize compares a preset's root tag with this text, ignoring case, and refuses a state
// with another tag.
const juce::String stateTypeId { "K48Vorl" };
const juce::String productFolderName { "K48 Vorl" };
const juce::String extraTypeName { "EXTRA" };

const juce::String versionKey { "qv_k48_version" };
const juce::String windowHeightKey { "qv_k48_wheight" };
const juce::String windowWidthKey { "qv_k48_wwidth" };
const juce::String presetNameKey { "qv_k48_presetname" };
const juce::String redDotStateKey { "qv_k48_reddotstate" };
const juce::String intensityKey { "qv_k48_intensity_s" };
