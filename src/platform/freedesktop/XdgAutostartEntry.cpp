/*
 * Manages the desktop entry that starts the program at login. The file is the only state:
 * isEnabled() reads it afresh on each call, write() replaces it whole and remove() deletes it. The
 * last two return nothing on success and an error text otherwise.
 */
#include "platform/freedesktop/XdgAutostartEntry.h"

#include "core/Log.h"
#include "platform/posix/RegularFile.h"
#include "platform/qt/FileReplacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace inklift {
namespace {

// A desktop entry is a few hundred bytes; the session manager would not start a huge one either.
constexpr qint64 kMaxEntryBytes = 64 * 1024;

// The value of a key of the [Desktop Entry] group, the last one where it is given twice, as GLib
// reads it: spaces around the = and at the end of a boolean do not count.
std::optional<QString> desktopEntryValue(const QString &entry, QLatin1StringView key) {
    std::optional<QString> value;
    bool inDesktopEntry = false;
    for (const QString &rawLine : entry.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Each group header switches this on or off, so a key of the same name in another
            // group, such as an action's, is passed over.
            inDesktopEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // An index of -1 means no = and 0 means no key, so both are skipped. Only the first =
        // splits the line: "Hidden = true" gives "true", and a value may hold more of them.
        if (inDesktopEntry && equals > 0 && !line.startsWith(QLatin1Char('#')) &&
            QStringView(line).left(equals).trimmed() == key)
            value = line.mid(equals + 1).trimmed();
    }
    return value;
}

// A missing key is not true, and the comparison is case-sensitive: "True" does not count.
bool isTrue(const std::optional<QString> &value) {
    return value && (*value == QLatin1String("true") || *value == QLatin1String("1"));
}

}  // namespace

XdgAutostartEntry::XdgAutostartEntry(QString directory, QString program)
    : m_directory(std::move(directory)), m_program(std::move(program)) {}

QString XdgAutostartEntry::defaultDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString XdgAutostartEntry::runningProgram() { return QCoreApplication::applicationFilePath(); }

QString XdgAutostartEntry::filePath() const { return m_directory + QStringLiteral("/inklift.desktop"); }

std::optional<QString> XdgAutostartEntry::execArgument(const QString &program) {
    if (std::any_of(program.begin(), program.end(), [](QChar c) { return c.category() == QChar::Other_Control; }) ||
        program.contains(u'%'))
        return std::nullopt;
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString argument = program;
    // A plain path such as /usr/bin/inklift needs no quotes and passes unchanged.
    if (std::any_of(program.begin(), program.end(), [](QChar c) { return reserved.contains(c); })) {
        argument.clear();
        for (const QChar c : program) {
            // These four keep a special meaning inside double quotes. Since the string escape
            // below doubles each backslash again, /opt/a$b becomes "/opt/a\$b" here and
            // "/opt/a\\$b" in the file, and a backslash in the path ends up as four.
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                argument += u'\\';
            argument += c;
        }
        argument = u'"' + argument + u'"';
    }
    // The key is also a string value, whose own escapes come first.
    argument.replace(u'\\', QStringLiteral("\\\\"));
    return argument;
}

bool XdgAutostartEntry::isEnabled() const {
    const std::variant<QByteArray, QString> content = readRegularFile(filePath(), kMaxEntryBytes);
    const auto *bytes = std::get_if<QByteArray>(&content);
    // A file that is missing or cannot be read counts as not enabled.
    if (!bytes)
        return false;
    const QString entry = QString::fromUtf8(*bytes);
    // Missing keys count as enabled further down, so without this check an empty or unrelated file
    // would pass as an enabled entry.
    if (!entry.contains(QLatin1String("[Desktop Entry]")))
        return false;
    if (isTrue(desktopEntryValue(entry, QLatin1StringView("Hidden"))))
        return false;
    const std::optional<QString> gnomeEnabled = desktopEntryValue(entry, QLatin1StringView("X-GNOME-Autostart-enabled"));
    return !gnomeEnabled || isTrue(gnomeEnabled);
}

std::optional<QString> XdgAutostartEntry::write() {
    // Checked before anything touches the disk, so an unusable path leaves neither a new folder
    // nor a changed entry.
    const std::optional<QString> exec = execArgument(m_program);
    if (!exec)
        return QStringLiteral("the program's path %1 holds a line break, another control character or a %, which "
                              "an autostart entry cannot name")
            .arg(escapedForLogLine(m_program));
    if (!QDir().mkpath(m_directory))
        return QStringLiteral("cannot create %1").arg(m_directory);
    // The old content is not merged: a "Hidden=true" or a disabled GNOME key from before
    // disappears, and isEnabled() is true after a successful write.
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Inklift\n"
                              "Comment=Turn text on the screen into editable, copyable text\n"
                              "Exec=%1\n"
                              "Icon=inklift\n"
                              "Terminal=false\n"
                              "X-GNOME-Autostart-enabled=true\n")
                              .arg(*exec);
    return replaceFile(filePath(), entry.toUtf8());
}

std::optional<QString> XdgAutostartEntry::remove() {
    QFile file(filePath());
    // An entry that is already gone counts as removed.
    if (!file.exists() || file.remove())
        return std::nullopt;
    return file.errorString();
}

}  // namespace inklift
