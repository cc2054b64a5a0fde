/*
 * Checks the parameter layout a host sees and the path a change takes from there into the engine's
 * values. Small helpers fetch a parameter by id and convert between its own range and the 0 to 1
 * range that hosts use, so the tables below can be written in plain units. Text is tested in both
 * directions, then Trim alone as a round trip. The last tests feed in unknown ids, non-finite
 * numbers and out-of-range numbers, and compare the parameter, the value tree's raw value and the
 * engine's copy.
 */
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/ProcessorParameters.h"
#include "support/ProcessorTestAccess.h"

#include <cmath>
#include <limits>

namespace
{
juce::RangedAudioParameter& parameter (PluginProcessor& processor, const juce::String& id)
{
    auto* found = processor.valueTreeState.getParameter (id);
    EXPECT_NE (found, nullptr) << id;
    return *found;
}

// The text a host shows for a value in the parameter's own range.
juce::String textAt (PluginProcessor& processor, const juce::String& id, float value)
{
    // getText expects a normalised value, so the plain one is converted first; 64 is the longest
    // text allowed.
    auto& p = parameter (processor, id);
    return p.getText (p.convertTo0to1 (value), 64);
}

// The value in the parameter's own range that typed text selects.
float valueForText (PluginProcessor& processor, const juce::String& id, const juce::String& text)
{
    auto& p = parameter (processor, id);
    // The parsed text comes back normalised. Converting it to the parameter's own range also
    // limits it and snaps it to the interval.
    return p.convertFrom0to1 (p.getValueForText (text));
}
} // namespace

TEST (Parameters, LayoutOrderNamesAndDefaults)
{
    PluginProcessor processor;
    const auto& parameters = processor.getParameters();
    // The loops below index five entries, so a different count has to end the test here.
    ASSERT_EQ (parameters.size(), 5);

    const char* names[] = { "Drive", "Flavor", "Trim", "Bypass", "Match" };
    // These are in each parameter's own range, while getDefaultValue is normalised. Flavor runs
    // from 0 to 2 without skew, so its default is stored as 0.5 and converts back to 1.
    const float defaults[] = { 0.0f, 1.0f, 0.0f, 0.0f, 0.0f };
    for (int index = 0; index < 5; ++index)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getName (64), names[index]);
        EXPECT_FLOAT_EQ (ranged->convertFrom0to1 (ranged->getDefaultValue()), defaults[index]) << names[index];
        EXPECT_TRUE (ranged->isAutomatable());
    }

    // Comparing the whole list checks the order as well as the spelling. A parameter that is not a
    // RangedAudioParameter would be left out and make the list too short.
    const juce::StringArray ids { "qv_k48_drive_s", "qv_k48_flavor_s", "qv_k48_trim_s", "qv_k48_bypass_btn",
                                  "qv_k48_match_btn" };
    juce::StringArray created;
    for (auto* parameter : parameters)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            created.add (ranged->getParameterID());
    EXPECT_EQ (created, ids);
}

TEST (Parameters, RangesAndSkew)
{
    PluginProcessor processor;
    struct Case
    {
        const char* id;
        float start, end, interval, skew;
    };
    // A skew below 1 gives the low end of the range more of the control's travel. Drive at 6 of 18
    // is a third of the range, and 0.333 to the power 0.465 is about 0.6, so 6 dB sits at 60
    // percent. Changing a range or skew moves what a stored normalised value means.
    const Case cases[] = {
        { "qv_k48_drive_s", 0.0f, 18.0f, 0.1f, 0.465f },
        { "qv_k48_flavor_s", 0.0f, 2.0f, 1.0f, 1.0f },
        { "qv_k48_trim_s", 0.0f, 30.0f, 0.1f, 1.0f },
    };
    for (const auto& c : cases)
    {
        const auto& range = parameter (processor, c.id).getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, c.start) << c.id;
        EXPECT_FLOAT_EQ (range.end, c.end) << c.id;
        EXPECT_FLOAT_EQ (range.interval, c.interval) << c.id;
        EXPECT_FLOAT_EQ (range.skew, c.skew) << c.id;
        EXPECT_FALSE (range.symmetricSkew) << c.id;
    }
}

TEST (Parameters, ValueToText)
{
    PluginProcessor processor;
    struct Case
    {
        const char* id;
        float value;
        const char* text;
    };
    // Trim is held as a positive amount and shown with a minus sign and no unit: 6 reads "-6.0".
    // Zero is the exception and must read "0.0", not "-0.0".
    const Case cases[] = {
        { "qv_k48_drive_s", 6.0f, "6.0 dB" },
        { "qv_k48_drive_s", 0.0f, "0.0 dB" },
        { "qv_k48_drive_s", 18.0f, "18.0 dB" },
        { "qv_k48_flavor_s", 0.0f, "0" },
        { "qv_k48_flavor_s", 1.0f, "1" },
        { "qv_k48_flavor_s", 2.0f, "2" },
        { "qv_k48_trim_s", 6.0f, "-6.0" },
        { "qv_k48_trim_s", 0.0f, "0.0" },
        { "qv_k48_trim_s", 30.0f, "-30.0" },
        { "qv_k48_bypass_btn", 1.0f, "ON" },
        { "qv_k48_bypass_btn", 0.0f, "OFF" },
        { "qv_k48_match_btn", 1.0f, "ON" },
        { "qv_k48_match_btn", 0.0f, "OFF" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (textAt (processor, c.id, c.value), c.text) << c.id << " at " << c.value;
}

TEST (Parameters, TextToValue)
{
    PluginProcessor processor;
    struct Case
    {
        const char* id;
        const char* text;
        float value;
    };
    // Numbers beyond the range are limited after parsing: "40" gives Drive's maximum of 18, and
    // "-45" loses its sign and then stops at Trim's 30. Switches go by the number typed, so "0.7"
    // turns one on, while "ON" and "OFF" both give 0.
    const Case cases[] = {
        { "qv_k48_drive_s", "6", 6.0f },
        { "qv_k48_drive_s", "6.0 dB", 6.0f },
        { "qv_k48_drive_s", "40", 18.0f },
        { "qv_k48_flavor_s", "2", 2.0f },
        { "qv_k48_flavor_s", "0", 0.0f },
        { "qv_k48_trim_s", "12.5", 12.5f },
        // Trim reads back the negated text it shows: only the magnitude counts.
        { "qv_k48_trim_s", "-6", 6.0f },
        { "qv_k48_trim_s", "-6.0", 6.0f },
        { "qv_k48_trim_s", "6", 6.0f },
        { "qv_k48_trim_s", "6 dB", 6.0f },
        { "qv_k48_trim_s", "-6 dB", 6.0f },
        { "qv_k48_trim_s", "-0.0", 0.0f },
        { "qv_k48_trim_s", "-45", 30.0f },
        { "qv_k48_trim_s", "garbage", 0.0f },
        { "qv_k48_bypass_btn", "1", 1.0f },
        { "qv_k48_bypass_btn", "0.7", 1.0f },
        { "qv_k48_bypass_btn", "0", 0.0f },
        { "qv_k48_bypass_btn", "ON", 0.0f },
        { "qv_k48_bypass_btn", "OFF", 0.0f },
        { "qv_k48_match_btn", "0.7", 1.0f },
        { "qv_k48_match_btn", "garbage", 0.0f },
    };
    // The tolerance covers float rounding, since each value is normalised and converted back on
    // the way.
    for (const auto& c : cases)
        EXPECT_NEAR (valueForText (processor, c.id, c.text), c.value, 1.0e-4f) << c.id << " typed " << c.text;
}

// What a host shows for Trim, typed back in, selects the same value.
TEST (Parameters, TrimTextReadsBackAsShown)
{
    PluginProcessor processor;
    // The values include both ends of the range and 0.1, the smallest step, which would be lost if
    // the text had no decimal.
    for (const float trim : { 0.0f, 0.1f, 6.0f, 12.5f, 30.0f })
    {
        const auto shown = textAt (processor, trimParamId, trim);
        EXPECT_NEAR (valueForText (processor, trimParamId, shown), trim, 1.0e-4f) << shown;
    }
}

TEST (Parameters, ChangesReachTheAtomicsAndUnknownIdsAreIgnored)
{
    PluginProcessor processor;

    // The listener is called directly here, past the value tree. The second id is Drive's in
    // capitals: ids must match in exact case on this path, unlike those of the state entries. All
    // five engine values therefore still hold their defaults, with Flavor at 1.
    processor.parameterChanged ("qv_k48_unknown", 5.0f);
    processor.parameterChanged ("QV_K48_DRIVE_S", 5.0f);
    EXPECT_EQ (ProcessorTestAccess::engineValues (processor).drive, 0.0f);
    EXPECT_EQ (ProcessorTestAccess::engineValues (processor).flavor, 1.0f);
    EXPECT_EQ (ProcessorTestAccess::engineValues (processor).trim, 0.0f);
    EXPECT_EQ (ProcessorTestAccess::engineValues (processor).bypass, 0.0f);
    EXPECT_EQ (ProcessorTestAccess::engineValues (processor).match, 0.0f);

    // Each engine value is read back at once, so the change has to arrive before setParameter
    // returns, without waiting for a message loop.
    setParameter (processor, driveParamId, 7.5f);
    EXPECT_FLOAT_EQ (ProcessorTestAccess::engineValues (processor).drive, 7.5f);

    setParameter (processor, flavorParamId, 2.0f);
    EXPECT_FLOAT_EQ (ProcessorTestAccess::engineValues (processor).flavor, 2.0f);

    setParameter (processor, trimParamId, 3.0f);
    EXPECT_FLOAT_EQ (ProcessorTestAccess::engineValues (processor).trim, 3.0f);

    setParameter (processor, bypassParamId, 1.0f);
    EXPECT_FLOAT_EQ (ProcessorTestAccess::engineValues (processor).bypass, 1.0f);
}

TEST (Parameters, HostBypassIsTheBypassParameter)
{
    PluginProcessor processor;
    auto* bypass = processor.getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    // Comparing the pointers shows that both are one object, so the host's bypass cannot drift
    // from the stored one.
    EXPECT_EQ (bypass, processor.valueTreeState.getParameter (bypassParamId));
}

// A host may hand in NaN or infinity as a normalised value (automation, a
// parameter queue, typed text): every parameter keeps what it had, the
// engine's values with it, and a finite value outside 0 to 1 is limited.
TEST (Parameters, NonFiniteValuesFromAHostAreIgnored)
{
    PluginProcessor processor;
    // In the order of the ids below. The first four differ from their defaults, so a bad value
    // that reset the parameter would show up as well as one that got through.
    const float plainValues[] = { 7.5f, 2.0f, 3.0f, 1.0f, 0.0f };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    const juce::String ids[] = { driveParamId, flavorParamId, trimParamId, bypassParamId, matchParamId };
    for (int index = 0; index < 5; ++index)
    {
        const auto& id = ids[index];
        SCOPED_TRACE (id);
        auto& p = parameter (processor, id);
        p.setValueNotifyingHost (p.convertTo0to1 (plainValues[index]));
        // Taken after the set, so it holds the normalised value as the parameter really stored it.
        // The checks below can then ask for exact equality.
        const float before = p.getValue();
        const auto engineBefore = processor.valueTreeState.getRawParameterValue (id)->load();
        const auto textBefore = p.getCurrentValueAsText();

        for (const float bad : { nan, -nan, inf, -inf })
        {
            // The way a VST3 host's change arrives: the value set, then the
            // listeners told with the same number.
            static_cast<juce::AudioProcessorParameter&> (p).setValue (bad);
            p.sendValueChangedMessageToListeners (bad);
            // This call does both steps in one, setting the value and telling the listeners, and
            // has to be ignored just the same.
            p.setValueNotifyingHost (bad);
            EXPECT_EQ (p.getValue(), before);
            EXPECT_EQ (processor.valueTreeState.getRawParameterValue (id)->load(), engineBefore);
            // Asked for the text of a bad number, the parameter answers with the text of its
            // current value.
            EXPECT_EQ (p.getText (bad, 64), textBefore);
        }
        for (const auto* text : { "nan", "inf", "-inf" })
            EXPECT_TRUE (std::isfinite (p.getValueForText (text))) << text;
        // Drive was set to 7.5 in the first pass and stays there, so typed "nan" has to give back
        // that setting in normalised form.
        EXPECT_EQ (parameter (processor, driveParamId).getValueForText ("nan"), parameter (processor, driveParamId).getValue());

        processor.parameterChanged (id, nan);
        // NaN survives addition, so testing the sum covers all five engine values with one check.
        EXPECT_FALSE (std::isnan (ProcessorTestAccess::engineValues (processor).drive + ProcessorTestAccess::engineValues (processor).flavor + ProcessorTestAccess::engineValues (processor).trim
                                  + ProcessorTestAccess::engineValues (processor).bypass + ProcessorTestAccess::engineValues (processor).match));
    }

    auto& drive = parameter (processor, driveParamId);
    // Finite values are limited, not ignored: 1.5 becomes 1.0, which is 18 dB, and -0.5 becomes
    // 0.0, which is 0 dB.
    drive.setValueNotifyingHost (1.5f);
    EXPECT_EQ (drive.getValue(), 1.0f);
    EXPECT_FLOAT_EQ (ProcessorTestAccess::engineValues (processor).drive, 18.0f);
    drive.setValueNotifyingHost (-0.5f);
    EXPECT_EQ (drive.getValue(), 0.0f);
    EXPECT_FLOAT_EQ (ProcessorTestAccess::engineValues (processor).drive, 0.0f);
}
