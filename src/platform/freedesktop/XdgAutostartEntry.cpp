/*
 * Keeps the desktop entry that starts the program at login. Its presence in the autostart folder
 * is the whole state: write creates or replaces it, remove deletes it and exists looks for it.
 * Both changes return nothing on success and an error text on failure.
 */
#include "platform/freedesktop/XdgAutostartEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace inklift {

XdgAutostartEntry::XdgAutostartEntry(QString directory, QString program)
    : m_directory(std::move(directory)), m_program(std::move(program)) {}

QString XdgAutostartEntry::defaultDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString XdgAutostartEntry::runningProgram() { return QCoreApplication::applicationFilePath(); }

QString XdgAutostartEntry::filePath() const { return m_directory + QStringLiteral("/inklift.desktop"); }

// Builds the argument in two layers, first the quoting of the Exec key and then the escapes of a
// string value. For /opt/a$b the first gives "/opt/a\$b" and the second "/opt/a\\$b", with the
// quotes as part of the text. A path without reserved characters stays unquoted, but /opt/50%
// still becomes /opt/50%%.
QString XdgAutostartEntry::execArgument(const QString &program) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString argument = program;
    if (std::any_of(program.begin(), program.end(), [](QChar c) { return reserved.contains(c); })) {
        argument.clear();
        for (const QChar c : program) {
            // Only these four need a backslash inside double quotes; for the other reserved
            // characters the quotes are enough.
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                argument += u'\\';
            argument += c;
        }
        argument = u'"' + argument + u'"';
    }
    // The key is also a string value, whose own escapes come first, and % starts a field code.
    argument.replace(u'\\', QStringLiteral("\\\\"));
    argument.replace(u'%', QStringLiteral("%%"));
    return argument;
}

bool XdgAutostartEntry::exists() const { return QFile::exists(filePath()); }

std::optional<QString> XdgAutostartEntry::write() {
    if (!QDir().mkpath(m_directory))
        return QStringLiteral("cannot create %1").arg(m_directory);
    // The text goes to a temporary file that takes the real name on commit, so a failed write
    // leaves an earlier entry as it was. Errors while writing also surface at commit.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Inklift\n"
                              "Comment=Turn text on the screen into editable, copyable text\n"
                              "Exec=%1\n"
                              "Icon=inklift\n"
                              "Terminal=false\n"
                              "X-GNOME-Autostart-enabled=true\n")
                              .arg(execArgument(m_program));
    file.write(entry.toUtf8());
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> XdgAutostartEntry::remove() {
    QFile file(filePath());
    // A file that is already absent counts as success, so removing twice does no harm.
    if (!file.exists() || file.remove())
        return std::nullopt;
    return file.errorString();
}

}  // namespace inklift
