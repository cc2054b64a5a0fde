/*
 * Removes one registered temporary file when SIGINT, SIGTERM or SIGHUP ends the program. The
 * handler and the ordinary code share a fixed path buffer and a flag: setTemporaryFile fills the
 * one and raises the other, and clearTemporaryFile lowers the flag. Both belong inside a
 * BlockedSignals scope, which restores the earlier signal mask when it ends.
 */
#include "InterruptCleanup.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace InterruptCleanup
{
namespace
{
constexpr size_t maximumPathLength = 4096;
// A fixed array, because the handler may not allocate memory or touch a string object.
char temporaryPath[maximumPathLength] = {};
volatile std::sig_atomic_t hasTemporaryPath = 0;

constexpr int handledSignals[] = { SIGINT, SIGTERM, SIGHUP };

void writeMessage (const char* text)
{
    // A failed write to stderr changes nothing at this point.
    const auto length = std::strlen (text);
    [[maybe_unused]] const auto written = ::write (STDERR_FILENO, text, length);
}

// _exit runs no destructors and flushes no streams, so the unlink here is the only cleanup;
// SIGINT, number 2, ends with status 130.
extern "C" void handleInterrupt (int signalNumber)
{
    if (hasTemporaryPath != 0)
        ::unlink (temporaryPath);

    writeMessage (signalNumber == SIGINT        ? "\nk48vorl-render: interrupted (SIGINT); the output was not written\n"
                      : signalNumber == SIGTERM ? "k48vorl-render: terminated (SIGTERM); the output was not written\n"
                                                : "k48vorl-render: hung up (SIGHUP); the output was not written\n");
    ::_exit (128 + signalNumber);
}

sigset_t handledSet()
{
    sigset_t set;
    sigemptyset (&set);
    for (const auto signalNumber : handledSignals)
        sigaddset (&set, signalNumber);
    return set;
}
} // namespace

void install()
{
    struct sigaction action
    {
    };
    action.sa_handler = handleInterrupt;
    action.sa_mask = handledSet(); // one handler at a time
    for (const auto signalNumber : handledSignals)
        sigaction (signalNumber, &action, nullptr);
}

void setTemporaryFile (const char* path)
{
    const auto length = std::strlen (path);
    // The closing zero needs a place too, so the longest path that fits has 4095 bytes.
    if (length >= maximumPathLength)
        return;
    std::memcpy (temporaryPath, path, length + 1);
    hasTemporaryPath = 1;
}

void clearTemporaryFile()
{
    hasTemporaryPath = 0;
}

BlockedSignals::BlockedSignals()
{
    const auto set = handledSet();
    sigprocmask (SIG_BLOCK, &set, &previousMask);
}

BlockedSignals::~BlockedSignals()
{
    sigprocmask (SIG_SETMASK, &previousMask, nullptr);
}
} // namespace InterruptCleanup
