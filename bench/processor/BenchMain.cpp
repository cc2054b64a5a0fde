// Runner for the engine benchmarks: a temporary home folder first, so the
// processor's Default preset never lands in the user's folders, then the
// framework's message manager, then the benchmarks.

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include "ProcessBlockBench.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
class BenchHome
{
public:
    BenchHome()
    {
        auto pattern = (std::filesystem::temp_directory_path() / "k48vorl-bench-home-XXXXXX").string();
        if (::mkdtemp (pattern.data()) == nullptr)
            std::abort();
        root = pattern;
        ::setenv ("HOME", root.c_str(), 1);
        ::setenv ("XDG_CONFIG_HOME", (root + "/.config").c_str(), 1);
        ::setenv ("XDG_DATA_HOME", (root + "/.local/share").c_str(), 1);
        ::setenv ("XDG_CACHE_HOME", (root + "/.cache").c_str(), 1);
        ::unsetenv ("XDG_DOCUMENTS_DIR");
    }

    ~BenchHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all (root, ignored);
    }

    BenchHome (const BenchHome&) = delete;
    BenchHome& operator= (const BenchHome&) = delete;

private:
    std::string root;
};
} // namespace

int main (int argc, char** argv)
{
    const BenchHome home;
    const juce::ScopedJuceInitialiser_GUI framework;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    registerProcessBlockBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
