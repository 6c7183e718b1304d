#pragma once
#include "app/CommandLine.h"

// Builds the engine and the scenes from the command line and runs the loop.
// Returns the process exit status.
int RunApp(const CommandLine& options);
