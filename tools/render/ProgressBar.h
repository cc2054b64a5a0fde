#pragma once

#include <juce_core/juce_core.h>

// A one-line progress bar on stderr for long renders. It draws only when
// stderr is a terminal, and only once a render has run for a moment, so short
// runs and redirected output stay clean.
class ProgressBar
{
public:
    ProgressBar();
    ~ProgressBar();

    void update (juce::int64 done, juce::int64 total);
    void finish(); // erases the line

private:
    bool enabled = false;
    bool drawn = false;
    juce::uint32 startTime = 0;
    juce::uint32 lastDrawTime = 0;
};
