#pragma once

#include "platform/AutostartEntry.h"

namespace inklift {

// "inklift.desktop" in the XDG autostart folder ($XDG_CONFIG_HOME/autostart, usually
// ~/.config/autostart), which the desktop's session manager reads at login.
class XdgAutostartEntry final : public AutostartEntry {
public:
    // `program` is the executable the entry starts; the defaults are the user's autostart folder
    // and the running program.
    explicit XdgAutostartEntry(QString directory = defaultDirectory(), QString program = runningProgram());

    // As the session manager reads it: a desktop entry whose "Hidden" is not true and whose
    // "X-GNOME-Autostart-enabled", where there is one, is true.
    bool isEnabled() const override;
    std::optional<QString> write() override;
    std::optional<QString> remove() override;

    QString filePath() const;
    static QString defaultDirectory();
    static QString runningProgram();
    // The program as one argument of a desktop entry's Exec key, quoted and escaped as that key
    // needs ("/opt/my apps/inklift" -> "\"/opt/my apps/inklift\""), or none for a path that no
    // Exec key names safely: a control character (a line break would end the key) or a % (a
    // field code; GLib does not take the %% that stands for it in the program's path).
    static std::optional<QString> execArgument(const QString &program);

private:
    QString m_directory;
    QString m_program;
};

}  // namespace inklift
