// Test runner for everything that links the plug-in: a temporary home first,
// then the framework's message manager, then the tests.

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/TemporaryHome.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
