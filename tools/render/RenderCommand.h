#pragma once

#include "RenderOptions.h"

// Exit statuses of the program.
namespace ExitStatus
{
constexpr int success = 0;
constexpr int failed = 1; // the render could not be done; nothing was written
constexpr int badOptions = 2; // the command line is wrong
} // namespace ExitStatus

// Runs one parsed command line: a render, or writing the demo material.
// Reports on stdout, errors on stderr; returns the exit status.
int runRenderCommand (const RenderOptions& options);
