#pragma once

namespace hw::app {

/// Parses the command line (see docs/cli.md) and runs the chosen mode; returns the exit status.
int RunCommandLine(int argc, char** argv);

}  // namespace hw::app
