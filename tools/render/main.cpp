// k48vorl-render: renders an audio file through the K48 Vorl processor, block
// by block as a host plays it, and prints the plug-in's readouts.

#include <juce_events/juce_events.h>

#include "InterruptCleanup.h"
#include "RenderCommand.h"
#include "RenderOptions.h"

#include <csignal>
#include <iostream>

int main (int argc, char** argv)
{
    // A reader that leaves a pipe early is an error to report, not a silent end.
    std::signal (SIGPIPE, SIG_IGN);
    // Likewise a file-size limit: the write fails, the temporary file is
    // removed and the error named, instead of the process dying beside it.
    std::signal (SIGXFSZ, SIG_IGN);
    InterruptCleanup::install();

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    const auto parsed = parseRenderOptions (arguments);
    if (! parsed.options.has_value())
    {
        std::cerr << "k48vorl-render: error: " << parsed.error << std::endl;
        return ExitStatus::badOptions;
    }

    // The processor uses the framework's timers and message thread services.
    const juce::ScopedJuceInitialiser_GUI framework;
    return runRenderCommand (*parsed.options);
}
