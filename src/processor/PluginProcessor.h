#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

#include "processor/Identifiers.h"

// The plug-in as the host sees it: identity, the five automatable parameters
// mirrored into atomics for the audio thread, accepted layouts and state.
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
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    void processBlockBypassed (juce::AudioBuffer<double>&, juce::MidiBuffer&) override {}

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
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==========================================================================
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback (int timerID) override;

    // "EXTRA" entries of the state tree: the plug-in's own settings.
    static bool hasExtraEntries (juce::AudioProcessorValueTreeState& state);
    void setStateEntry (const juce::var& value, const juce::String& id, const juce::String& type);
    juce::var getStateEntry (const juce::String& id, const juce::String& type) const;

    //==========================================================================
    int redDotPending = 0;
    juce::String wrapperTypeName;

    std::atomic<float> driveValue { 0.0f };
    std::atomic<float> flavorValue { 1.0f };
    std::atomic<float> trimValue { 0.0f };
    std::atomic<float> bypassValue { 0.0f };
    std::atomic<float> matchValue { 0.0f };

    bool signalActive = false;
    juce::Array<juce::String> parameterIds;

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState valueTreeState;

    int hostDisplayUpdatePending = 0;

    std::atomic<bool> meterResetRequested { false };

private:
    // Guards the live state tree against the host's save and load on other
    // threads; the framework keeps its own lock private. Never taken on the
    // audio thread.
    juce::CriticalSection stateLock;

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void addFloatParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                            const juce::String& id, const juce::String& name,
                            const std::atomic<float>& initial, float min, float max,
                            float interval, float skew, ValueToText valueToText, TextToValue textToValue);
    void addBoolParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                           const juce::String& id, const juce::String& name,
                           const std::atomic<float>& initial, ValueToText valueToText,
                           TextToValue textToValue);

    // Match has its own branch: switching it on captures the loudness
    // difference, switching it off clears the compensation.
    void matchChanged (float newValue);

    static juce::String describeWrapperType (WrapperType type);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
