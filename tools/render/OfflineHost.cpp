/*
 * Drives one plug-in instance the way a host would, for rendering without real time. prepare must
 * succeed before processBlock is called; it fixes the layout, the precision and the largest block,
 * and release ends the session. Audio arrives and leaves as float: in double precision a block
 * passes through doubleBlock, which prepare sizes, and is converted back. Parameter values go out
 * through the plug-in's value tree and are read back from it.
 */
#include "OfflineHost.h"

#include <cmath>

juce::Result OfflineHost::prepare (const Settings& settings)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (settings.layout.channels);
    layout.outputBuses.add (settings.layout.channels);

    // The layout is settled first, so a refusal returns before a parameter is touched.
    if (! processor.isBusesLayoutSupported (layout) || ! processor.setBusesLayout (layout))
        return juce::Result::fail ("the plug-in does not accept the layout " + settings.layout.name + " ("
                                   + juce::String (settings.layout.channels.size()) + " channels)");

    doublePrecision = settings.doublePrecision;
    processor.setProcessingPrecision (doublePrecision ? juce::AudioProcessor::doublePrecision
                                                      : juce::AudioProcessor::singlePrecision);
    processor.setNonRealtime (true);

    // Every parameter is set, so the render does not depend on whatever the
    // instance loaded when it was created.
    setParameter (driveParamId, settings.driveDb);
    setParameter (flavorParamId, (float) settings.flavor);
    setParameter (trimParamId, settings.trimDb);
    setParameter (bypassParamId, settings.bypass ? 1.0f : 0.0f);
    setParameter (matchParamId, 0.0f);

    const auto numChannels = settings.layout.channels.size();
    // Room for the largest block, made here so that processBlock need not resize it; single
    // precision never uses it and gets no samples.
    doubleBlock.setSize (numChannels, doublePrecision ? settings.blockSize : 0);

    processor.setRateAndBufferSizeDetails (settings.sampleRate, settings.blockSize);
    processor.prepareToPlay (settings.sampleRate, settings.blockSize);
    prepared = true;
    return juce::Result::ok();
}

void OfflineHost::processBlock (juce::AudioBuffer<float>& block, int numFrames)
{
    jassert (prepared);
    const auto numChannels = block.getNumChannels();

    if (! doublePrecision)
    {
        // A view of the caller's channels, not a copy, so the plug-in works in place and sees
        // numFrames samples even when the buffer is longer.
        juce::AudioBuffer<float> hostBlock (block.getArrayOfWritePointers(), numChannels, numFrames);
        processor.processBlock (hostBlock, midi);
        return;
    }

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* source = block.getReadPointer (channel);
        auto* target = doubleBlock.getWritePointer (channel);
        for (int i = 0; i < numFrames; ++i)
            target[i] = (double) source[i];
    }

    juce::AudioBuffer<double> hostBlock (doubleBlock.getArrayOfWritePointers(), numChannels, numFrames);
    processor.processBlock (hostBlock, midi);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* source = doubleBlock.getReadPointer (channel);
        auto* target = block.getWritePointer (channel);
        for (int i = 0; i < numFrames; ++i)
            target[i] = (float) source[i];
    }
}

void OfflineHost::release()
{
    if (prepared)
        processor.releaseResources();
    prepared = false;
}

void OfflineHost::setParameter (const juce::String& id, float value)
{
    // convertTo0to1 turns plain units into the 0 to 1 range that the host call takes; an unknown
    // id changes nothing.
    if (auto* parameter = processor.valueTreeState.getParameter (id))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        parameter->endChangeGesture();
    }
}

float OfflineHost::getParameter (const juce::String& id) const
{
    if (const auto* value = processor.valueTreeState.getRawParameterValue (id))
        return value->load();
    return 0.0f;
}

OfflineHost::ParameterValues OfflineHost::getParameterValues() const
{
    ParameterValues values;
    values.driveDb = getParameter (driveParamId);
    // The tree holds floats, so the value is rounded rather than cut: 1.9999 gives 2.
    values.flavor = (int) std::lround (getParameter (flavorParamId));
    values.trimDb = getParameter (trimParamId);
    values.bypass = getParameter (bypassParamId) > 0.5f;
    return values;
}
