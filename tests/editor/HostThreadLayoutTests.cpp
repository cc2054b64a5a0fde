// A host that changes the layout and prepares the plug-in anew on its own
// thread (as some do from their audio thread) while the message thread runs
// the processor's timer, saves the state and has the editor open with its
// meter refresh. The scripts/tsan.sh build runs this under ThreadSanitizer,
// which reports any access the two threads do not order.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

#include "editor/PluginEditorTestSupport.h"

using namespace EditorTestSupport;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

struct HostLayout
{
    juce::AudioChannelSet set;
    const char* shownName;
};

const std::vector<HostLayout>& hostLayouts()
{
    static const std::vector<HostLayout> layouts {
        { juce::AudioChannelSet::stereo(), "STEREO" },
        { juce::AudioChannelSet::mono(), "MONO" },
        { juce::AudioChannelSet::create5point1(), "5.1" },
        { juce::AudioChannelSet::create7point1point4(), "7.1.4" },
    };
    return layouts;
}

// The host's thread: every cycle deactivates, resets, sets the next layout,
// prepares and plays a few loud blocks, and now and then saves and restores
// the state, as a host that reconfigures from its audio thread does. It goes
// on until it is stopped.
class ReconfiguringHost
{
public:
    explicit ReconfiguringHost (PluginProcessor& processorToDrive)
        : processor (processorToDrive), thread ([this] { run(); })
    {
    }

    ~ReconfiguringHost() { stop(); }

    void stop()
    {
        stopRequested = true;
        if (thread.joinable())
            thread.join();
    }

    int cyclesSoFar() const noexcept { return cycles.load(); }

    // Read after stop().
    int layoutsRefused = 0;
    bool outputStayedFinite = true;
    const HostLayout* lastLayout = nullptr;

private:
    void run()
    {
        juce::MidiBuffer midi;
        juce::Random random (7);

        for (int cycle = 0; ! stopRequested.load(); ++cycle)
        {
            const auto& layout = hostLayouts()[(size_t) cycle % hostLayouts().size()];
            lastLayout = &layout;

            processor.releaseResources();
            processor.reset();

            juce::AudioProcessor::BusesLayout buses;
            buses.inputBuses.add (layout.set);
            buses.outputBuses.add (layout.set);
            if (! processor.setBusesLayout (buses))
                ++layoutsRefused;

            processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
            processor.prepareToPlay (sampleRate, blockSize);

            juce::AudioBuffer<float> block (layout.set.size(), blockSize);
            for (int b = 0; b < 6; ++b)
            {
                for (int channel = 0; channel < block.getNumChannels(); ++channel)
                    for (int i = 0; i < blockSize; ++i)
                        block.setSample (channel, i, 1.6f * (random.nextFloat() - 0.5f));
                processor.processBlock (block, midi);

                for (int channel = 0; channel < block.getNumChannels(); ++channel)
                    for (int i = 0; i < blockSize; ++i)
                        if (! std::isfinite (block.getSample (channel, i)))
                            outputStayedFinite = false;
            }

            if (cycle % 3 == 0)
            {
                juce::MemoryBlock state;
                processor.getStateInformation (state);
                processor.setStateInformation (state.getData(), (int) state.getSize());
            }

            ++cycles;
        }
    }

    PluginProcessor& processor;
    std::atomic<bool> stopRequested { false };
    std::atomic<int> cycles { 0 };
    std::thread thread;
};

struct HostThreadLayout : EditorFixture
{
};
} // namespace

TEST_F (HostThreadLayout, ReprepareOnAHostThreadWhileTheMessageThreadReadsTheEngine)
{
    processor->prepareToPlay (sampleRate, blockSize);
    openEditor();

    std::set<juce::String> expectedNames;
    for (const auto& layout : hostLayouts())
        expectedNames.insert (layout.shownName);

    std::set<juce::String> namesShown;
    int stateSaves = 0;
    int slotSwitches = 0;
    int editorsOpened = 1;

    const HostLayout* lastLayout = nullptr;
    {
        ReconfiguringHost host (*processor);

        // The message thread meanwhile: the editor's own timers (meter refresh
        // every 16 ms), the processor's red-dot timer, state saves, A|B
        // switches, extra meter refreshes, and now and then a new editor,
        // which reads the layout as it opens. Both go on until each has done
        // its share.
        for (int round = 0; round < 64 || host.cyclesSoFar() < 48; ++round)
        {
            processor->startTimer (0, 1);
            pumpMessages (5);

            editor->refreshMeters();
            editor->refreshMeters();
            namesShown.insert (editor->topStrip.getChannelFormat());

            juce::MemoryBlock state;
            processor->getStateInformation (state);
            stateSaves += state.getSize() > 0 ? 1 : 0;

            if (round % 16 == 15)
            {
                closeEditor();
                openEditor();
                namesShown.insert (editor->topStrip.getChannelFormat());
                ++editorsOpened;
            }

            if (round % 4 == 3)
            {
                if (processor->abStateSlots.isSlotAActive())
                    processor->abStateSlots.selectSlotB();
                else
                    processor->abStateSlots.selectSlotA();
                ++slotSwitches;
            }
        }
        host.stop();

        EXPECT_GE (host.cyclesSoFar(), 48);
        EXPECT_EQ (host.layoutsRefused, 0);
        EXPECT_TRUE (host.outputStayedFinite);
        lastLayout = host.lastLayout;
    }

    EXPECT_GT (stateSaves, 0);
    EXPECT_GT (slotSwitches, 0);
    EXPECT_GT (editorsOpened, 1);

    // Whatever moment the editor looked, it showed one of the layouts whole.
    for (const auto& name : namesShown)
        EXPECT_EQ (expectedNames.count (name), 1u) << name;

    // Once the host is done, the text is the last layout's.
    ASSERT_NE (lastLayout, nullptr);
    editor->refreshMeters();
    editor->refreshMeters();
    EXPECT_EQ (editor->topStrip.getChannelFormat(), lastLayout->shownName);
    EXPECT_EQ (processor->getTotalNumInputChannels(), lastLayout->set.size());
}
