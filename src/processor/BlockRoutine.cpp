// What the processor does with every audio block and how it gets ready for
// them: 64-bit blocks in place, 32-bit blocks through a 64-bit work buffer,
// then one routine for the whole signal path and the meters.

#include "processor/PluginProcessor.h"

#include "dsp/BlockSlices.h"
#include "dsp/FlavourIndex.h"
#include "dsp/NonFiniteSamples.h"
#include "dsp/OutputLevel.h"
#include "processor/ChannelLayout.h"

#include <cmath>

namespace
{
bool isFinite (const BiquadHistory& history) noexcept
{
    return std::isfinite (history.x1 + history.x2 + history.y1 + history.y2);
}

// The clipper's final clamp turns NaN into the ceiling, so a poisoned state
// shows in its own fields, not in the output.
bool isFinite (const ClipperChannelState& state) noexcept
{
    return std::isfinite (state.gainDb + state.gainVelocity + state.transientDb + state.envelope + state.fade
                          + state.previousMagnitude + state.windowBoostDb)
        && isFinite (state.vintageHistory) && isFinite (state.sharpHistory);
}

// The parameters never hold a value that is no finite number; the engine
// does not rely on it for its gains.
float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}
} // namespace

//==============================================================================
void PluginProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const int blockSize = juce::jmax (maximumExpectedSamplesPerBlock, 1);

    for (const auto& id : parameterIds)
        if (auto* value = valueTreeState.getRawParameterValue (id))
            parameterChanged (id, value->load());

    analyseChannelLayout();

    const int ins = juce::jmax (getTotalNumInputChannels(), 1);
    doubleBuffer.setSize (juce::jmax (getMainBusNumInputChannels(), 1), blockSize);
    cleanInput.setSize (ins, blockSize);

    oversampler.prepare (sampleRate, blockSize, ins);

    clipperEngine.prepare (8.0 * sampleRate, blockSize, channelMap.mainChannelCount);
    clipperEngine.setParameters (driveValue.load(), FlavourIndex::fromValue (flavorValue.load()));

    meteringEngine.prepare (sampleRate, channelMap, loudnessGroups, loudnessWeights);
    meterSnapshot = getMeterSnapshot();

    const int latency = oversampler.getLatencySamples();
    dryDelayLine.prepare (latency, static_cast<int> (channelMap.lfeChannels.size()), blockSize);
    bypassDelayLine.prepare (latency, ins);
    recentInput.prepare (resumeHistoryLength, ins);

    setLatencySamples (latency);
    wasBypassed = bypassValue.load() > 0.5f;
    wasNonRealtime = isNonRealtime();
    preparedBlockSize = blockSize;
}

void PluginProcessor::releaseResources()
{
    reset();
}

void PluginProcessor::reset()
{
    // Everything the output depends on starts from rest, the clipper's
    // control clock included, so a render after a reset does not depend on
    // what was processed before it.
    oversampler.reset();
    clipperEngine.reset();
    dryDelayLine.reset();
    bypassDelayLine.reset();
    recentInput.reset();
}

void PluginProcessor::startFromRestWhenGoingOffline() noexcept
{
    // A host switches to offline processing for a bounce, often long after
    // its last prepare or reset (Ardour 7.3 re-prepares only after an
    // export): the bounce then starts from rest as a freshly prepared
    // plug-in would, whatever played before it.
    const bool offline = isNonRealtime();
    if (offline && ! wasNonRealtime)
        reset();
    wasNonRealtime = offline;
}

void PluginProcessor::analyseChannelLayout()
{
    const auto set = getBusCount (true) > 0 ? getChannelLayoutOfBus (true, 0) : juce::AudioChannelSet();
    auto info = ChannelLayout::analyseChannelLayout (set, getTotalNumInputChannels());

    channelMap = std::move (info.channelMap);
    lfeChannelIndex = info.lfeChannelIndex;
    publishChannelFormat();
    hasLfe = info.hasLfe;
    isSurroundLayout = info.isSurroundLayout;
    hasHeightChannels = info.hasHeightChannels;
    loudnessGroups = std::move (info.loudnessGroups);
    loudnessWeights = std::move (info.loudnessWeights);
}

void PluginProcessor::publishChannelFormat()
{
    const auto set = getBusCount (true) > 0 ? getChannelLayoutOfBus (true, 0) : juce::AudioChannelSet();
    channelFormat.publish (ChannelLayout::describeChannelFormat (set));
}

juce::String PluginProcessor::getChannelFormatName() const
{
    return juce::String (channelFormat.read().text.data());
}

//==============================================================================
void PluginProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    if (buffer.getNumSamples() > 0)
        processDouble (buffer);
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numSamples = buffer.getNumSamples();
    if (numSamples <= 0)
        return;

    // Sliced before the copy, so the work buffer never grows on the audio thread.
    const int sliceSize = preparedBlockSize > 0 ? preparedBlockSize : numSamples;
    BlockSlices::forEach (numSamples, sliceSize, [&] (int start, int length) {
        copyToDoubleBuffer (buffer, start, length, doubleBuffer);
        processDouble (doubleBuffer);
        copyFromDoubleBuffer (doubleBuffer, buffer, start, buffer.getNumChannels(), length);
    });
}

void PluginProcessor::copyToDoubleBuffer (const juce::AudioBuffer<float>& source, int startSample, int numSamples,
                                          juce::AudioBuffer<double>& target)
{
    target.setSize (source.getNumChannels(), numSamples, false, false, true);
    for (int channel = 0; channel < source.getNumChannels(); ++channel)
    {
        const auto* in = source.getReadPointer (channel, startSample);
        auto* out = target.getWritePointer (channel);
        for (int i = 0; i < numSamples; ++i)
            out[i] = static_cast<double> (in[i]);
    }
}

void PluginProcessor::copyFromDoubleBuffer (const juce::AudioBuffer<double>& source, juce::AudioBuffer<float>& target,
                                            int startSample, int numChannels, int numSamples)
{
    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* in = source.getReadPointer (channel);
        auto* out = target.getWritePointer (channel, startSample);
        for (int i = 0; i < numSamples; ++i)
            out[i] = static_cast<float> (in[i]);
    }
}

template <typename Sample>
void PluginProcessor::clearSurplusOutputChannels (juce::AudioBuffer<Sample>& buffer)
{
    const int numSamples = buffer.getNumSamples();
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        if (channel < buffer.getNumChannels())
            buffer.clear (channel, 0, numSamples);
}

void PluginProcessor::processDouble (juce::AudioBuffer<double>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    clearSurplusOutputChannels (buffer);

    // Before the first prepare there is nothing sized to run on: the block
    // passes as the host gave it.
    if (numSamples == 0 || preparedBlockSize <= 0)
        return;

    startFromRestWhenGoingOffline();

    BlockSlices::forEachView (buffer, preparedBlockSize, [this] (juce::AudioBuffer<double>& slice) { processSlice (slice); });
}

void PluginProcessor::processSlice (juce::AudioBuffer<double>& buffer)
{
    const int numSamples = buffer.getNumSamples();
    const int ins = juce::jmin (getTotalNumInputChannels(), buffer.getNumChannels());
    const bool bypassed = bypassValue.load() > 0.5f;

    // NaN or infinity from upstream must not poison the filter histories, the
    // clipper states and the loudness sums for as long as the plug-in runs.
    const juce::AudioBuffer<double>* measured = &buffer;
    if (NonFiniteSamples::anyIn (buffer, ins, numSamples))
    {
        if (bypassed)
        {
            NonFiniteSamples::replaceWithSilence (buffer, cleanInput, juce::jmin (ins, cleanInput.getNumChannels()), numSamples);
            measured = &cleanInput;
        }
        else
        {
            NonFiniteSamples::replaceWithSilence (buffer, buffer, ins, numSamples);
        }
    }

    const bool active = isSignalActive (*measured, numSamples);
    if (active && ! signalActive)
        meteringEngine.reset (false);
    signalActive = active;

    if (meterResetRequested.exchange (false))
        meteringEngine.reset (false);

    clipperEngine.setParameters (finiteOr (driveValue.load(), 0.0f), FlavourIndex::fromValue (flavorValue.load()));

    // Bypassed audio comes out as late as processed audio does; processed
    // blocks only feed the delay, so either switch continues one timeline.
    if (bypassed)
    {
        meteringEngine.processInputBlock (*measured, numSamples);
        wasBypassed = true;
        recentInput.push (buffer, ins, numSamples);
        bypassDelayLine.process (buffer, ins, numSamples);
        applyMatchGain (buffer, numSamples, ins, true);
        return;
    }

    if (wasBypassed)
    {
        resumeProcessedPath();
        wasBypassed = false;
    }

    recentInput.push (buffer, ins, numSamples);
    bypassDelayLine.push (buffer, ins, numSamples);

    // The input's loudness is measured beside the output's at the end of the
    // block, from a copy of the input, which processing overwrites.
    const int measuredChannels = buffer.getNumChannels();
    const bool inputKept = measuredChannels <= cleanInput.getNumChannels() && numSamples <= cleanInput.getNumSamples();
    if (inputKept)
        for (int channel = 0; channel < measuredChannels; ++channel)
            cleanInput.copyFrom (channel, 0, buffer, channel, 0, numSamples);
    else
        meteringEngine.processInputBlock (buffer, numSamples);

    runClipChain (buffer, numSamples);
    restartNonFiniteChannels (buffer, numSamples, ins);
    applyCeiling (buffer, numSamples, ins);
    applyTrim (buffer, numSamples, ins);
    if (inputKept)
    {
        const juce::AudioBuffer<double> input (cleanInput.getArrayOfWritePointers(), measuredChannels, numSamples);
        meterSnapshot = meteringEngine.updateMeterSnapshot (input, buffer, numSamples, clipperEngine.statistics);
    }
    else
    {
        updateMeterSnapshot (buffer, numSamples);
    }
    applyMatchGain (buffer, numSamples, ins, false);
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    passBypassed (buffer);
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    passBypassed (buffer);
}

template <typename Sample>
void PluginProcessor::passBypassed (juce::AudioBuffer<Sample>& buffer)
{
    const int numSamples = buffer.getNumSamples();
    clearSurplusOutputChannels (buffer);

    if (numSamples == 0 || preparedBlockSize <= 0)
        return;

    startFromRestWhenGoingOffline();

    const int ins = juce::jmin (getTotalNumInputChannels(), buffer.getNumChannels());
    recentInput.push (buffer, ins, numSamples);
    bypassDelayLine.process (buffer, ins, numSamples);
    wasBypassed = true;
}

void PluginProcessor::resumeProcessedPath()
{
    auto& history = recentInput.inOrder();
    clipperEngine.reset();
    BlockSlices::forEachView (history, preparedBlockSize,
                              [this] (juce::AudioBuffer<double>& slice) { runClipChain (slice, slice.getNumSamples()); });

    // The clipper starts the first processed block from rest, as after any reset.
    clipperEngine.reset();
}

bool PluginProcessor::isSignalActive (const juce::AudioBuffer<double>& buffer, int numSamples) const
{
    auto* playHead = getPlayHead();
    if (playHead == nullptr)
        return true;

    const auto position = playHead->getPosition();
    if (! position.hasValue() || position->getIsPlaying())
        return true;

    return buffer.getMagnitude (0, numSamples) > 1.0e-5;
}

void PluginProcessor::runClipChain (juce::AudioBuffer<double>& buffer, int numSamples)
{
    dryDelayLine.capture (buffer, channelMap.lfeChannels, numSamples);
    oversampler.processUp (buffer, numSamples);
    // One clipper state per main channel, in channel order; every LFE-type
    // channel is left out (a layout may carry LFE and LFE2).
    clipperEngine.processChannels (oversampler.getOversampledBuffer(), channelMap.mainChannels,
                                   Oversampler::factor * numSamples);
    oversampler.processDown (buffer, numSamples);
    dryDelayLine.process (buffer, channelMap.lfeChannels, numSamples);
}

void PluginProcessor::restartNonFiniteChannels (juce::AudioBuffer<double>& buffer, int numSamples, int numChannels)
{
    // Nothing that reaches the clip chain is meant to give NaN or infinity;
    // should a channel's output or clipper state hold one all the same, the
    // channel is silent for this block and its filter and clipper states
    // start from rest, so the next block is clean instead of poisoned.
    auto& states = clipperEngine.getChannelStates();
    for (size_t index = 0; index < channelMap.mainChannels.size(); ++index)
    {
        const int channel = channelMap.mainChannels[index];
        if (channel >= numChannels)
            continue;

        const bool stateFinite = index >= states.size() || isFinite (states[index]);
        if (stateFinite && ! NonFiniteSamples::anyIn (buffer.getReadPointer (channel), numSamples))
            continue;

        buffer.clear (channel, 0, numSamples);
        oversampler.resetChannel (channel);
        if (index < states.size())
            states[index].reset (clipperEngine.getWindowLength());
    }
}

void PluginProcessor::applyCeiling (juce::AudioBuffer<double>& buffer, int numSamples, int numChannels)
{
    // Only the main channels are clamped; every LFE channel keeps its dry level.
    for (const int channel : channelMap.mainChannels)
        if (channel < numChannels)
            OutputLevel::clampToCeiling (buffer.getWritePointer (channel), numSamples, clipperEngine.getCeiling());
}

void PluginProcessor::applyTrim (juce::AudioBuffer<double>& buffer, int numSamples, int numChannels)
{
    OutputLevel::applyTrim (buffer, numChannels, numSamples, finiteOr (trimValue.load(), 0.0f));
}

void PluginProcessor::updateMeterSnapshot (const juce::AudioBuffer<double>& buffer, int numSamples)
{
    meterSnapshot = meteringEngine.updateMeterSnapshot (buffer, numSamples, clipperEngine.statistics);
}

void PluginProcessor::applyMatchGain (juce::AudioBuffer<double>& buffer, int numSamples, int numChannels, bool bypassed)
{
    if (matchValue.load() > 0.5f)
        meteringEngine.applyMatchGain (buffer, numSamples, numChannels, bypassed);
}
