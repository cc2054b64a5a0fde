// Runner for the benchmarks that need the framework: a temporary home folder
// first, so that nothing they run (the processor's Default preset, a preset
// tree) ever lands in the user's folders, then the framework's message
// manager, then the benchmarks.

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include "BenchmarkMain.h"
#include "support/TemporaryHome.h"

int main (int argc, char** argv)
{
    const TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI framework;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
