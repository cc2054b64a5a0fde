#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <vector>

#include "dsp/ChannelMap.h"
#include "dsp/ClipperEngine.h"
#include "dsp/DryDelayLine.h"
#include "dsp/MeterSnapshot.h"
#include "dsp/MeteringEngine.h"
#include "dsp/MultichannelDelay.h"
#include "dsp/Oversampler.h"
#include "dsp/SnapshotPublisher.h"
#include "processor/ABStateSlots.h"
#include "processor/ChannelLayout.h"
#include "processor/Identifiers.h"
#include "processor/ParameterRanges.h"
#include "processor/PresetStore.h"

// The plug-in as the host sees it: identity, the five automatable parameters
// mirrored into atomics for the audio thread, accepted layouts, state, and the
// signal path (8x-oversampled clipper, ceiling, trim, LFE dry path) with the
// meters around it.
class PluginProcessor : public juce::AudioProcessor,
                        public juce::AudioProcessorValueTreeState::Listener,
                        public juce::MultiTimer
{
public:
    using ValueToText = std::function<juce::String (float value, int maximumLength)>;
    using TextToValue = std::function<float (const juce::String& text)>;

    PluginProcessor();
    ~PluginProcessor() override;

    //==========================================================================
    const juce::String getName() const override { return productName; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void reset() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;

    bool supportsDoublePrecisionProcessing() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // Hosts list the one program by this name; a blank entry looks broken.
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processorLayoutsChanged() override;

    //==========================================================================
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback (int timerID) override;

    // "EXTRA" entries of the state tree: the plug-in's own settings.
    static bool hasExtraEntries (juce::AudioProcessorValueTreeState& state);
    void setStateEntry (const juce::var& value, const juce::String& id, const juce::String& type);
    juce::var getStateEntry (const juce::String& id, const juce::String& type) const;

    // Any thread: the display name of the main input layout ("STEREO", "5.1",
    // ...), as last published by a layout change or a prepare.
    juce::String getChannelFormatName() const;

    // Any thread: the readouts of the last processed block, one whole record.
    MeterSnapshot getMeterSnapshot() const noexcept { return meteringEngine.readSnapshot(); }

    //==========================================================================
    // What the editor, the preset browser and the render tool reach. The
    // members are declared in construction order across both sections: the
    // parameter state is built from the atomics and fills parameterIds.
    PresetStore presetStore;
    int redDotPending = 0;
    juce::String wrapperTypeName;
    std::atomic<float> trimValue { 0.0f }; // dB of attenuation, shown by the readouts

private:
    std::atomic<float> driveValue { 0.0f };
    std::atomic<float> flavorValue { 1.0f };
    std::atomic<float> bypassValue { 0.0f };
    std::atomic<float> matchValue { 0.0f };

    bool signalActive = false;
    juce::Array<juce::String> parameterIds;

public:
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState valueTreeState;
    ABStateSlots abStateSlots;

    int hostDisplayUpdatePending = 0;

    MeteringEngine meteringEngine;

    // Written only by prepareToPlay; the flags are read by the editor, the
    // map and the loudness groups by the render tool's whole-file meter.
    ChannelMap channelMap;
    std::atomic<bool> hasLfe { false };
    std::atomic<bool> isSurroundLayout { false };
    std::atomic<bool> hasHeightChannels { false };
    std::vector<int> loudnessGroups;
    std::vector<double> loudnessWeights;

    std::atomic<bool> meterResetRequested { false };

private:
    // Tests observe what no public call shows through this seam.
    friend struct ProcessorTestAccess;

    juce::AudioBuffer<double> doubleBuffer;
    Oversampler oversampler;
    ClipperEngine clipperEngine;
    DryDelayLine dryDelayLine;
    MultichannelDelay bypassDelayLine; // every input channel by the latency, fed on every block
    MultichannelDelay recentInput; // the latest input, for resumeProcessedPath
    bool wasBypassed = false;
    int lfeChannelIndex = -1;

    // Audio thread's copy of the last snapshot; other threads use getMeterSnapshot.
    MeterSnapshot meterSnapshot;

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void addFloatParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                            const juce::String& id, const juce::String& name,
                            const std::atomic<float>& initial, const ParameterRanges::Range& range,
                            ValueToText valueToText, TextToValue textToValue);
    void addBoolParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                           const juce::String& id, const juce::String& name,
                           const std::atomic<float>& initial, ValueToText valueToText,
                           TextToValue textToValue);

    // Match has its own branch: switching it on captures the loudness
    // difference, switching it off clears the compensation.
    void matchChanged (float newValue);

    static juce::String describeWrapperType (WrapperType type);

    //==========================================================================
    // The block routine.
    void analyseChannelLayout();
    // Publishes the display name of the main input bus's current layout.
    void publishChannelFormat();
    // The first block of offline processing resets the signal path.
    void startFromRestWhenGoingOffline() noexcept;
    void processDouble (juce::AudioBuffer<double>& buffer);
    void processSlice (juce::AudioBuffer<double>& buffer);
    bool isSignalActive (const juce::AudioBuffer<double>& buffer, int numSamples) const;
    void runClipChain (juce::AudioBuffer<double>& buffer, int numSamples);
    void restartNonFiniteChannels (juce::AudioBuffer<double>& buffer, int numSamples, int numChannels);
    void applyCeiling (juce::AudioBuffer<double>& buffer, int numSamples, int numChannels);
    void applyTrim (juce::AudioBuffer<double>& buffer, int numSamples, int numChannels);
    void updateMeterSnapshot (const juce::AudioBuffer<double>& buffer, int numSamples);
    void applyMatchGain (juce::AudioBuffer<double>& buffer, int numSamples, int numChannels, bool bypassed);

    // Leaving Bypass: the oversampler and the LFE delay stood still while
    // bypassed; the latest input run through them (output discarded) brings
    // them up to date, so processed audio continues the bypassed audio.
    void resumeProcessedPath();

    // Longer than the oversampler's memory (its filters reach back about 100
    // host samples, up and down together).
    static constexpr int resumeHistoryLength = 128;

    // A host's own bypass: every input channel delayed by the latency, on the
    // same timeline as the Bypass switch.
    template <typename Sample>
    void passBypassed (juce::AudioBuffer<Sample>& buffer);
    // Output channels beyond the inputs leave silent.
    template <typename Sample>
    void clearSurplusOutputChannels (juce::AudioBuffer<Sample>& buffer);

    static void copyToDoubleBuffer (const juce::AudioBuffer<float>& source, int startSample, int numSamples,
                                    juce::AudioBuffer<double>& target);
    static void copyFromDoubleBuffer (const juce::AudioBuffer<double>& source, juce::AudioBuffer<float>& target,
                                      int startSample, int numChannels, int numSamples);

    // Guards the live state tree against the host's save and load on other
    // threads; the framework keeps its own lock private. Never taken on the
    // audio thread.
    juce::CriticalSection stateLock;

    // The block size of the last prepare: longer host blocks are cut into
    // slices of this size, so no buffer is ever overrun.
    int preparedBlockSize = 0;

    // Whether the last block (or prepare) was offline.
    bool wasNonRealtime = false;

    // Where a block holds NaN or infinity, the meters are fed a cleaned copy
    // on the bypass path (which hands the host's samples back untouched).
    juce::AudioBuffer<double> cleanInput;

    // The host may change the layout on any thread while the editor reads
    // the format's name on the message thread: the bus itself is never read
    // there, only this record.
    SnapshotPublisher<ChannelFormatName> channelFormat;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
