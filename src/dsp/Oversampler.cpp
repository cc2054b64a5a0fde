/*
 * Cascades three 2x FIR stages to carry a block up to eight times its rate and back. The
 * constructor loads the tap tables, prepare sizes the stages and work buffers, and processUp
 * leaves its result in buffer8x, where the caller alters it before processDown reads it. Both
 * directions share buffer2x and buffer4x as scratch, while the stages keep separate up and down
 * histories. A processUp therefore wants a processDown with the same numSamples after it.
 */
#include "dsp/Oversampler.h"

#include <algorithm>

// Short low-pass designs whose energy sits in the first few taps, which keeps
// the round trip short; tap 0 applies to the newest sample.
// The tables keep their printed layout.
// clang-format off
const double Oversampler::stage1Taps[65] = {
    0.04228789573101845, 0.16549085584426598, 0.33096865311470397, 0.3959327241615319,
    0.2486601260006697, -0.024094263416753702, -0.18246761033297348, -0.09949684085752837,
    0.07890488667557007, 0.11773571150846227, -0.006038262505745547, -0.09783641449337335,
    -0.03598040394982877, 0.06726331287241356, 0.055588004168703235, -0.0372115332494201,
    -0.06043332038080731, 0.012021370933538751, 0.05621475735017719, 0.007001145145484914,
    -0.04696629237140802, -0.019936417977676958, 0.0354866082007013, 0.02748531563673165,
    -0.023673391093621307, -0.030601991385401445, 0.012759009423752429, 0.030306232676084666,
    -0.003478544272156914, -0.027582382266566414, -0.003804569104555267, 0.02332301998529407,
    0.00900175362735102, -0.018293528732230016, -0.01222292145650609, 0.013114419283507775,
    0.013711156036139564, -0.008256174084561889, -0.013786159399190178, 0.004040175683217195,
    0.012801686142961666, -0.0006472353608561613, -0.01110957764166446, -0.0018584097021179511,
    0.009039268594151354, 0.003508122595537233, -0.006869730447831436, -0.004391829339791078,
    0.004815398799040464, 0.004645742776556499, -0.00302380406402538, -0.00443136280312265,
    0.0015854014128900149, 0.003894958373857301, -0.0005147612806192203, -0.0031826777492688497,
    -0.0002244189760111528, 0.0024522065548788314, 0.0006379002114253626, -0.001749266099246255,
    -0.000835682841129712, 0.001105275245391268, 0.001227130920896505, -0.001792288072430684,
    -0.00021815997848600947,
};

// 49 taps split into 25 even and 24 odd ones, so this stage keeps 24 past samples per history
// line.
const double Oversampler::stage2Taps[49] = {
    0.0779799357598352, 0.24478082836603135, 0.39603964851716045, 0.359033442197537,
    0.11161570825897886, -0.13492784123526588, -0.1561060736747472, 0.011291297751837424,
    0.12119042804484903, 0.04536454510041746, -0.07660926930415789, -0.06612346169277314,
    0.03829051925522263, 0.06794417241287269, -0.00932608297400368, -0.06014128046154535,
    -0.010666353776467541, 0.048007698759949556, 0.02304176514979738, -0.034650668032437194,
    -0.029352432609615037, 0.021914115291997518, 0.031073830097000397, -0.010842060064051685,
    -0.029532035081481535, 0.0019461619515004926, 0.025881857276891695, 0.0046145521940543855,
    -0.021080692899524616, -0.008928585129791132, 0.015890415742784585, 0.011262837636295554,
    -0.010892176807152635, -0.011969537566848773, 0.006487245284536051, 0.011437795195358544,
    -0.0028908150117283355, -0.010091508709376964, 0.00020457802783802897, 0.008293303525081988,
    0.0015649154464808198, -0.006313997580026656, -0.0026288355021439687, 0.004592413903972558,
    0.002646656850807381, -0.0020998362557679054, -0.004551087064222642, 0.004662879185982261,
    0.0026710842480584668,
};

const double Oversampler::stage3Taps[33] = {
    0.12021130720450901, 0.3091391476918517, 0.4145035730733104, 0.28372461819814193,
    0.0007362470971454584, -0.16822479950481908, -0.08900370204121477, 0.07645791437861658,
    0.09813100972680384, -0.019308148989289703, -0.08346343201052284, -0.013829002073942031,
    0.06247032206323579, 0.031169321038232743, -0.041482121756240754, -0.03806547334797181,
    0.023499562378007557, 0.03829997084520307, -0.008774769339586867, -0.03414380127755767,
    -0.0013964303665778058, 0.028576265202391923, 0.009118159071720202, -0.020620665436802545,
    -0.011455885187409387, 0.015935553416796935, 0.015596585054848854, -0.006148909721316427,
    -0.00945822801948216, 0.009441495139181907, 0.018375755978874187, 0.0066814389793573925,
    -0.016692877465495824,
};
// clang-format on

Oversampler::Oversampler()
{
    // No stage has channels yet, so this only stores and splits the taps; the histories are
    // allocated in prepare.
    stage1.setCoefficients (stage1Taps, static_cast<int> (std::size (stage1Taps)));
    stage2.setCoefficients (stage2Taps, static_cast<int> (std::size (stage2Taps)));
    stage3.setCoefficients (stage3Taps, static_cast<int> (std::size (stage3Taps)));
}

void Oversampler::prepare (double sampleRate, int newBlockSize, int channels)
{
    numChannels = std::max (channels, 0);
    blockSize = std::max (newBlockSize, 0);
    // For example, 48000 Hz gives 384000 Hz.
    oversampledRate = sampleRate * factor;

    stage1.prepare (numChannels);
    stage2.prepare (numChannels);
    stage3.prepare (numChannels);

    // A block of 512 needs 1024, 2048 and 4096 samples per channel. By default setSize does not
    // zero new memory, so the clears follow it.
    buffer2x.setSize (numChannels, 2 * blockSize);
    buffer4x.setSize (numChannels, 4 * blockSize);
    buffer8x.setSize (numChannels, 8 * blockSize);
    buffer2x.clear();
    buffer4x.clear();
    buffer8x.clear();
}

int Oversampler::processUp (juce::AudioBuffer<double>& buffer, int numSamples) noexcept
{
    // The work buffers hold one prepared block; a longer request is cut there.
    const int n = std::clamp (numSamples, 0, blockSize);
    // Also taken before prepare, when blockSize is still 0.
    if (n == 0)
        return 0;

    // Channels beyond either count are left out, and their histories stand still.
    const int channels = std::min (numChannels, buffer.getNumChannels());
    // Each stage's output count is the next one's input count: n = 256 becomes 512, 1024 and then
    // 2048. The caller should loop over the returned count, which is smaller than factor *
    // numSamples when the block was cut.
    stage1.upsample (buffer.getArrayOfReadPointers(), n, buffer2x.getArrayOfWritePointers(), channels);
    stage2.upsample (buffer2x.getArrayOfReadPointers(), 2 * n, buffer4x.getArrayOfWritePointers(), channels);
    stage3.upsample (buffer4x.getArrayOfReadPointers(), 4 * n, buffer8x.getArrayOfWritePointers(), channels);
    return factor * n;
}

void Oversampler::processDown (juce::AudioBuffer<double>& buffer, int numSamples) noexcept
{
    // The same clamp as in processUp, so equal arguments cover the same samples; host samples past
    // n keep their old values.
    const int n = std::clamp (numSamples, 0, blockSize);
    if (n == 0)
        return;

    const int channels = std::min (numChannels, buffer.getNumChannels());
    // Each step halves the count. The 4x and 2x data left by processUp are overwritten, since the
    // way up has finished with them.
    stage3.downsample (buffer8x.getArrayOfReadPointers(), 8 * n, buffer4x.getArrayOfWritePointers(), channels);
    stage2.downsample (buffer4x.getArrayOfReadPointers(), 4 * n, buffer2x.getArrayOfWritePointers(), channels);
    stage1.downsample (buffer2x.getArrayOfReadPointers(), 2 * n, buffer.getArrayOfWritePointers(), channels);
}

// Keeps taps, sizes and kernels, so processing can go on without another prepare.
void Oversampler::reset() noexcept
{
    stage1.reset();
    stage2.reset();
    stage3.reset();
    buffer2x.clear();
    buffer4x.clear();
    buffer8x.clear();
}

// The work buffers are left alone, because the next processUp overwrites the part it hands on. A
// channel out of range is ignored by the stages.
void Oversampler::resetChannel (int channel) noexcept
{
    stage1.resetChannel (channel);
    stage2.resetChannel (channel);
    stage3.resetChannel (channel);
}

const OversamplingStage& Oversampler::getStage (int index) const noexcept
{
    // Indices outside 1 to 3 fall to the nearest end: 0 gives stage 1, 4 gives stage 3.
    return index <= 1 ? stage1 : (index == 2 ? stage2 : stage3);
}
