#pragma once
// The furrow command: parses the flags and runs the chosen mode.

namespace furrow {

/// Runs the game as the command line asks; returns the process exit status.
int run_furrow(int argc, char** argv);

}  // namespace furrow
