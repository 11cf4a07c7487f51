#pragma once
// The program's headless mode: computer matches from the command line, with their statistics.

namespace cli {

/// True when argv asks for a headless run (--simulate).
bool isSimulateRequest(int argc, char** argv);

/// The command-line mode: --simulate N [--seed S] [--seats a,b,c,d]; prints per-seat wins, mean and
/// longest match length in turns and matches per second to stdout. Returns the exit code (2 on
/// bad arguments). Other arguments are left to the caller and ignored here.
int runSimulateCli(int argc, char** argv);

}  // namespace cli
