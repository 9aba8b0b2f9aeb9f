#pragma once

#include <QCommandLineParser>
#include <QStringList>

#include <optional>

namespace inklift {

// The arguments of `main` as text, the program name first.
QStringList commandLineArguments(int argc, char *argv[]);

// Parses `arguments` with the program's own options (already added to `parser`) plus --help and
// --version, and answers those two itself: --help prints `helpText`, --version "<program> <version>",
// both on standard output (result 0). An unknown option or a missing value prints one line on
// standard error (result 2). No result means the program runs, with `parser` holding its options.
// Needs no display and no application object.
std::optional<int> parseCommandLine(QCommandLineParser &parser, const QStringList &arguments,
                                    const QString &program, const QString &helpText);

// Prints "<program>: <message> Try '<program> --help'." on standard error and returns 2, the exit
// status of a command line that is not understood.
int commandLineError(const QString &program, const QString &message);

}  // namespace inklift
