/*
 * Lets the shared parser answer first, which may already settle the exit status, then applies this
 * program's own rules, and switches logging only for a command line that passed both.
 */
#include "app/AppCommandLine.h"

#include "core/CommandLine.h"
#include "core/Log.h"

namespace inklift {

std::optional<int> handleAppCommandLine(int argc, char *argv[]) {
    static const QString kHelp = QStringLiteral(
        "Usage: inklift [--verbose]\n"
        "Lives in the system tray and turns text on the screen into copyable text.\n"
        "\n"
        "Options:\n"
        "  --verbose   write captured text to the diagnostic lines on standard output\n"
        "              (otherwise only its length; INKLIFT_VERBOSE=1 does the same)\n"
        "  -h, --help  show this help and exit\n"
        "  --version   show the version and exit\n");
    QCommandLineParser parser;
    const QCommandLineOption verbose(QStringLiteral("verbose"));
    parser.addOption(verbose);
    if (const auto status = parseCommandLine(parser, commandLineArguments(argc, argv), QStringLiteral("inklift"), kHelp))
        return status;
    // No positional arguments are accepted; the message names just the first.
    if (!parser.positionalArguments().isEmpty())
        return commandLineError(QStringLiteral("inklift"),
                                QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    // Only ever turns logging on, so leaving the option out does not undo verbose logging enabled
    // in another way.
    if (parser.isSet(verbose))
        setVerboseLogging(true);
    return std::nullopt;
}

}  // namespace inklift
