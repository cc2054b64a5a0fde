// Runner for the engine benchmarks: a temporary home folder first, so the
// processor's Default preset never lands in the user's folders, then the
// framework's message manager, then the benchmarks.

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include "ProcessBlockBench.h"
#include "support/TemporaryHome.h"

int main (int argc, char** argv)
{
    const TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI framework;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    registerProcessBlockBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
