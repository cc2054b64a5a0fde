/*
 * Shows progress on stderr, provided stderr is a terminal when the object is built and the total
 * is positive. Calls to update() may come as often as the caller likes, since all but about ten a
 * second return without drawing. The destructor calls finish(), so leaving the scope erases the
 * line.
 */
#include "ProgressBar.h"

#include <cstdio>
#include <unistd.h>

namespace
{
constexpr juce::uint32 quietStartMs = 300;
constexpr juce::uint32 redrawIntervalMs = 100;
constexpr int barWidth = 40;
} // namespace

ProgressBar::ProgressBar()
    : enabled (::isatty (STDERR_FILENO) != 0),
      startTime (juce::Time::getMillisecondCounter())
{
}

ProgressBar::~ProgressBar()
{
    finish();
}

void ProgressBar::update (juce::int64 done, juce::int64 total)
{
    if (! enabled || total <= 0)
        return;

    const auto now = juce::Time::getMillisecondCounter();
    if (now - startTime < quietStartMs || (drawn && now - lastDrawTime < redrawIntervalMs))
        return;

    const auto fraction = juce::jlimit (0.0, 1.0, (double) done / (double) total);
    const auto filled = (int) (fraction * barWidth);
    const auto bar = juce::String::repeatedString ("#", filled) + juce::String::repeatedString (".", barWidth - filled);

    std::fprintf (stderr, "\r[%s] %3d%%", bar.toRawUTF8(), (int) (fraction * 100.0));
    std::fflush (stderr);
    drawn = true;
    lastDrawTime = now;
}

void ProgressBar::finish()
{
    if (drawn)
    {
        // The drawn line is 47 columns wide, barWidth plus brackets, a space and "100%", so 48
        // blanks cover it.
        std::fprintf (stderr, "\r%*s\r", barWidth + 8, "");
        std::fflush (stderr);
    }
    drawn = false;
}
