#pragma once

#include <optional>

namespace inklift {

// `inklift [--verbose]`: answers --help and --version, rejects unknown options, and turns on
// verbose logging for --verbose. Runs before the application object exists, so it needs no
// display. A result is the exit status of a program that should not start.
std::optional<int> handleAppCommandLine(int argc, char *argv[]);

}  // namespace inklift
