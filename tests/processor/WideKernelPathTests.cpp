/*
 * Renders the same material through two processors, one free to use the wide kernels and one built
 * under a limit to the plain level, then compares samples and meters. The limit is in force only
 * while the plain Instance is constructed and prepared; both renders run after it has ended.
 * Without wide kernels the test is skipped, as it would compare the plain path with itself.
 */
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/HostBlocks.h"
#include "support/ProcessorParameters.h"
#include "support/WideKernelTestSupport.h"

#include <memory>

using namespace WideKernelTestSupport;

namespace
{
constexpr double sampleRate = 48000.0;

// The whole signal path on the wide kernels against the plain path: every
// flavour, drive 0, 9 and 18 dB. Fused multiply-adds and the vector
// exponential change last bits only and the clipper's dynamics do not amplify
// them: the largest difference seen is 1.0e-13 (SHARP at 18 dB; most cases
// stay near 3e-15), well inside this bound.
constexpr double outputBound = 5.0e-13;

struct Instance
{
    std::unique_ptr<PluginProcessor> processor = std::make_unique<PluginProcessor>();

    // Layout, precision and parameters are set before prepareToPlay, so the processor is prepared
    // for its final configuration and starts with the tested drive and flavour.
    Instance (const juce::AudioChannelSet& layout, int blockSize, int flavour, float driveDb)
    {
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add (layout);
        buses.outputBuses.add (layout);
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE (processor->setBusesLayout (buses));
        // Single precision resolves only about 1e-7 near full scale, far too coarse for a bound of
        // 5e-13.
        processor->setProcessingPrecision (juce::AudioProcessor::doublePrecision);
        setParameter (*processor, driveParamId, driveDb);
        setParameter (*processor, flavorParamId, static_cast<float> (flavour));
        processor->prepareToPlay (sampleRate, blockSize);
    }
};
} // namespace

TEST (WideKernelPath, WholePathEqualsThePlainPathForEveryFlavourAndDrive)
{
    if (! wideKernelsAvailable())
        GTEST_SKIP() << "no wide kernels on this processor";

    struct Layout
    {
        juce::AudioChannelSet set;
        int blockSize;
    };
    // 512 is a whole multiple of the usual vector widths, while 127 is odd and leaves samples over
    // at the end of a block. Two layouts, three flavours and three drives make 18 runs.
    const Layout layouts[] = { { juce::AudioChannelSet::create7point1point4(), 512 },
                               { juce::AudioChannelSet::stereo(), 127 } };

    for (const auto& layout : layouts)
        for (int flavour = 0; flavour < 3; ++flavour)
            for (float driveDb : { 0.0f, 9.0f, 18.0f })
            {
                SCOPED_TRACE (testing::Message() << layout.set.getDescription() << ", flavour " << flavour
                                                 << ", drive " << driveDb);
                Instance wide (layout.set, layout.blockSize, flavour, driveDb);
                // Declared outside the inner block so that the processor outlives the limit.
                std::unique_ptr<Instance> plain;
                {
                    // Needs a name: an unnamed temporary would be destroyed at the end of this
                    // line, before the Instance is built.
                    const KernelChoice::ScopedLimit plainOnly (KernelChoice::Level::plain);
                    plain = std::make_unique<Instance> (layout.set, layout.blockSize, flavour, driveDb);
                }

                const int channels = layout.set.size();
                // The last argument is 11, 12 or 13 by flavour, so the three drives of a flavour
                // get the same arguments, and both processors render the same buffer.
                const auto input = programMaterial (channels, 24000, 0.9, 11u + static_cast<unsigned> (flavour));
                const auto wideOut = renderInHostBlocks (*wide.processor, input, layout.blockSize);
                const auto plainOut = renderInHostBlocks (*plain->processor, input, layout.blockSize);

                double worst = 0.0;
                for (int c = 0; c < channels; ++c)
                    worst = std::max (worst, largestDifference (wideOut.getReadPointer (c), plainOut.getReadPointer (c), input.getNumSamples()));
                EXPECT_LE (worst, outputBound);

                // Read after both renders, so the two meters have seen the same signal in full.
                const auto w = wide.processor->getMeterSnapshot();
                const auto p = plain->processor->getMeterSnapshot();
                EXPECT_NEAR (w.truePeakDb, p.truePeakDb, 1.0e-4f);
                EXPECT_NEAR (w.integratedLufs, p.integratedLufs, 1.0e-4f);
                EXPECT_NEAR (w.clipPercent, p.clipPercent, 1.0e-4f);
                EXPECT_EQ (w.loudnessValid, p.loudnessValid);
            }
}
