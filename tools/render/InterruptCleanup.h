#pragma once

#include <csignal>

// What an interrupted render leaves behind: nothing. SIGINT, SIGTERM and
// SIGHUP remove the temporary output file (whose path is set here before the
// file exists) and end the program with 128 plus the signal's number, as a
// shell reports it. The handler only calls unlink, write and _exit.
namespace InterruptCleanup
{
// Installs the handler for the three signals.
void install();

// The temporary file the handler removes; at most one at a time. Call with
// the signals blocked (see BlockedSignals), so the handler never sees half a
// path.
void setTemporaryFile (const char* path);
void clearTemporaryFile();

// Holds SIGINT, SIGTERM and SIGHUP back for its lifetime: a signal that
// arrives meanwhile is handled when the scope ends. Used around creating,
// renaming and removing the temporary file, so it is removed exactly once and
// the finished output never is.
class BlockedSignals
{
public:
    BlockedSignals();
    ~BlockedSignals();

    BlockedSignals (const BlockedSignals&) = delete;
    BlockedSignals& operator= (const BlockedSignals&) = delete;

private:
    sigset_t previousMask;
};
} // namespace InterruptCleanup
