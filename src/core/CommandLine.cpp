/*
 * Reads a program's command line and turns the outcome into an optional exit status: a value tells
 * the caller to stop with it, none to carry on. Output goes through one helper that writes UTF-8
 * and flushes at once.
 */
#include "core/CommandLine.h"

#include "core/BuildInfo.h"

#include <cstdio>

namespace inklift {
namespace {

void write(std::FILE *stream, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace

QStringList commandLineArguments(int argc, char *argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

std::optional<int> parseCommandLine(QCommandLineParser &parser, const QStringList &arguments,
                                    const QString &program, const QString &helpText) {
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOption(help);
    parser.addOption(version);
    // parse() only returns false on an error, whereas process() would print and exit by itself.
    // Errors are tested first, so --help beside an unknown option still gives 2, and --help wins
    // over --version.
    if (!parser.parse(arguments))
        return commandLineError(program, parser.errorText());
    if (parser.isSet(help)) {
        write(stdout, helpText);
        return 0;
    }
    if (parser.isSet(version)) {
        write(stdout, QStringLiteral("%1 %2\n").arg(program, BuildInfo::current().shortVersion));
        return 0;
    }
    return std::nullopt;
}

int commandLineError(const QString &program, const QString &message) {
    write(stderr, QStringLiteral("%1: %2 Try '%1 --help'.\n").arg(program, message));
    return 2;
}

}  // namespace inklift
