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

    bool exists() const override;
    std::optional<QString> write() override;
    std::optional<QString> remove() override;

    QString filePath() const;
    static QString defaultDirectory();
    static QString runningProgram();
    // The program as one argument of a desktop entry's Exec key, quoted and escaped as that key
    // needs ("/opt/my apps/inklift" -> "\"/opt/my apps/inklift\"").
    static QString execArgument(const QString &program);

private:
    QString m_directory;
    QString m_program;
};

}  // namespace inklift
