#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace inklift {

class ProgramLauncher;

enum class PrivacyPane { ScreenRecording, Accessibility };

struct SettingsCommand {
    QString program;
    QStringList arguments;
    bool operator==(const SettingsCommand &) const = default;
};

// The desktop's own settings page for the pane, for the desktops named in `currentDesktops`
// (the colon-separated XDG_CURRENT_DESKTOP list); none when no listed desktop is known.
std::optional<SettingsCommand> privacySettingsCommand(PrivacyPane pane, const QString &currentDesktops);
// Opens that page for the running desktop; does nothing when there is none.
void openPrivacySettings(PrivacyPane pane, ProgramLauncher &launcher);

}  // namespace inklift
