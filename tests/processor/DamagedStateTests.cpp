#include <gtest/gtest.h>

#include "presets/PresetReader.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetFiles.h"
#include "processor/PresetStore.h"
#include "support/ProcessorParameters.h"
#include "support/StateChecks.h"

#include <memory>
#include <string>

// Damaged states through the three ways bytes from outside reach the engine:
// the host's setStateInformation, the preset reader, and the Default preset
// that every new processor loads from disk. Each returns, refuses or loads
// safely, and the engine is clean once a valid state follows.
namespace
{
const std::string validText = "<K48Vorl><PARAM id=\"qv_k48_drive_s\" value=\"3\"/><PARAM id=\"qv_k48_flavor_s\" value=\"2\"/>"
                              "<PARAM id=\"qv_k48_trim_s\" value=\"1.5\"/></K48Vorl>";
const std::string nextText = "<K48Vorl><PARAM id=\"qv_k48_drive_s\" value=\"12\"/><PARAM id=\"qv_k48_flavor_s\" value=\"0\"/>"
                             "<PARAM id=\"qv_k48_trim_s\" value=\"2\"/></K48Vorl>";

juce::MemoryBlock bytesOf (const std::string& text) { return StateChecks::wrapText (text); }

void load (PluginProcessor& processor, const juce::MemoryBlock& bytes)
{
    processor.setStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()));
}

juce::AudioBuffer<float> render (PluginProcessor& processor, unsigned int seed, int blocks)
{
    juce::AudioBuffer<float> all (2, 64 * blocks);
    juce::AudioBuffer<float> block (2, 64);
    juce::MidiBuffer midi;
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-0.9f, 0.9f);
    for (int b = 0; b < blocks; ++b)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 64; ++i)
                block.setSample (channel, i, noise (random));
        processor.processBlock (block, midi);
        for (int channel = 0; channel < 2; ++channel)
            all.copyFrom (channel, 64 * b, block, channel, 0, 64);
    }
    return all;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;
    return true;
}

class DamagedStateTest : public ::testing::Test
{
protected:
    const juce::File root { PresetStore::getPresetRoot() };
    const juce::File defaultPreset { root.getChildFile (PresetFiles::defaultPresetFileName()) };

    void SetUp() override { emptyRoot(); }
    void TearDown() override { emptyRoot(); }

    void emptyRoot()
    {
        ASSERT_TRUE (root.getFullPathName().contains ("k48vorl-test-home")) << root.getFullPathName();
        ASSERT_TRUE (root.deleteRecursively());
        ASSERT_TRUE (root.createDirectory());
    }

    // The damaged bytes reached `tested`, which now must equal `reference`
    // (given what the damaged bytes should amount to): the same parameters,
    // finite output of the same samples, then, after the next valid state,
    // the same output as an engine that never saw the damage.
    static void expectSafeAndClean (PluginProcessor& tested, PluginProcessor& reference)
    {
        EXPECT_EQ (StateChecks::parameterProblems (tested), "");
        for (auto* parameter : tested.getParameters())
        {
            const auto id = dynamic_cast<juce::RangedAudioParameter&> (*parameter).getParameterID();
            EXPECT_EQ (parameterValue (tested, id), parameterValue (reference, id)) << id;
        }

        for (auto* processor : { &tested, &reference })
            processor->prepareToPlay (48000.0, 64);

        const auto damaged = render (tested, 1, 8);
        EXPECT_TRUE (allFinite (damaged));
        EXPECT_EQ (StateChecks::savedStateProblems (tested), "");

        render (reference, 1, 8);
        for (auto* processor : { &tested, &reference })
            load (*processor, bytesOf (nextText));
        const auto after = render (tested, 2, 16);
        const auto expected = render (reference, 2, 16);
        ASSERT_TRUE (allFinite (after));
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < after.getNumSamples(); ++i)
                ASSERT_EQ (after.getSample (channel, i), expected.getSample (channel, i)) << "channel " << channel << ", sample " << i;
    }

    // `expected` is what the damaged bytes must load as; empty when they are
    // to be refused.
    void runEveryEntryPoint (const juce::MemoryBlock& damaged, const std::string& expected)
    {
        const bool refused = expected.empty();
        {
            SCOPED_TRACE ("setStateInformation");
            PluginProcessor tested, reference;
            load (tested, bytesOf (validText));
            const auto before = tested.valueTreeState.copyState().toXmlString();
            load (tested, damaged);
            if (refused)
            {
                EXPECT_EQ (tested.valueTreeState.copyState().toXmlString(), before) << "refused: nothing changes";
            }
            load (reference, bytesOf (refused ? validText : expected));
            expectSafeAndClean (tested, reference);
        }
        {
            SCOPED_TRACE ("preset reader");
            const auto file = root.getChildFile ("Damaged.K48Preset");
            ASSERT_TRUE (file.replaceWithData (damaged.getData(), damaged.getSize()));
            const auto preset = PresetReader::read (file);
            EXPECT_EQ (preset.problem, refused ? PresetReader::Problem::notPresetState : PresetReader::Problem::none);
            if (! refused)
            {
                PluginProcessor tested, reference;
                load (tested, preset.data);
                load (reference, bytesOf (expected));
                expectSafeAndClean (tested, reference);
            }
            ASSERT_TRUE (file.deleteFile());
        }
        {
            SCOPED_TRACE ("Default preset on disk");
            emptyRoot();
            auto reference = std::make_unique<PluginProcessor>(); // writes and loads a fresh Default preset
            if (! refused)
                load (*reference, bytesOf (expected));

            ASSERT_TRUE (defaultPreset.replaceWithData (damaged.getData(), damaged.getSize()));
            PluginProcessor tested;
            juce::MemoryBlock onDisk;
            ASSERT_TRUE (defaultPreset.loadFileAsData (onDisk));
            EXPECT_TRUE (onDisk == damaged) << "a damaged Default preset is left as it is";
            expectSafeAndClean (tested, *reference);
        }
    }
};
} // namespace

TEST_F (DamagedStateTest, NotANumberParameterLoadsAsItsDefaultAndTheRestLoads)
{
    const std::string trimOnly = "<K48Vorl><PARAM id=\"qv_k48_trim_s\" value=\"nan\"/></K48Vorl>";
    runEveryEntryPoint (bytesOf (trimOnly), "<K48Vorl><PARAM id=\"qv_k48_trim_s\" value=\"0\"/></K48Vorl>");

    // Flavor, Trim and Bypass all written as the value; Drive 6 loads beside them.
    struct Case
    {
        const char* written;
        const char* flavor;
        const char* trim;
        const char* bypass;
    };
    const Case cases[] = {
        { "nan", "1", "0", "0" }, // the defaults
        { "-nan", "1", "0", "0" },
        { "inf", "1", "0", "0" },
        { "-inf", "1", "0", "0" },
        { "1e39", "2", "30", "1" }, // finite: limited to the range, never cast to a float's infinity
        { "-1e300", "0", "0", "0" },
    };
    const auto stateWith = [] (const std::string& flavor, const std::string& trim, const std::string& bypass) {
        return "<K48Vorl><PARAM id=\"qv_k48_drive_s\" value=\"6\"/><PARAM id=\"qv_k48_flavor_s\" value=\"" + flavor
            + "\"/><PARAM id=\"qv_k48_trim_s\" value=\"" + trim + "\"/><PARAM id=\"qv_k48_bypass_btn\" value=\"" + bypass
            + "\"/></K48Vorl>";
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.written);
        runEveryEntryPoint (bytesOf (stateWith (c.written, c.written, c.written)), stateWith (c.flavor, c.trim, c.bypass));
    }
}

TEST_F (DamagedStateTest, ProcessingInstructionInsideTheRootIsRefused)
{
    // The framework's parser steps back before the instruction it skipped
    // and loops forever.
    runEveryEntryPoint (bytesOf ("<K48Vorl><?x?>a</K48Vorl>"), {});
}

TEST_F (DamagedStateTest, CutOffUtf8SequenceIsRefused)
{
    // The parser steps past the terminator and reads beyond the buffer.
    const unsigned char bytes[] = { 0x56, 0x43, 0x32, 0x21, 0x0a, 0x00, 0x00, 0x00, 0x3c, 0x4b,
                                    0x34, 0x38, 0x56, 0x6f, 0x72, 0x6c, 0x3e, 0xf7, 0x00 };
    runEveryEntryPoint (juce::MemoryBlock (bytes, sizeof (bytes)), {});
}

TEST_F (DamagedStateTest, DeepNestingIsRefused)
{
    // The parser recurses once per level: about 27,700 levels overflow the
    // stack (410 KB), under AddressSanitizer about 6,000 (within the size
    // limit, so the depth rule refuses it).
    for (const int depth : { 27700, 6000, 9 })
    {
        SCOPED_TRACE (depth);
        std::string text = "<K48Vorl>";
        for (int level = 1; level < depth; ++level)
            text += "<a>";
        runEveryEntryPoint (bytesOf (text), {});
    }
}
