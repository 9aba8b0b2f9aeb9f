#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace inklift {

enum class PrivacyPane { ScreenRecording, Accessibility };

struct SettingsCommand {
    QString program;
    QStringList arguments;
    bool operator==(const SettingsCommand &) const = default;
};

// The desktop's own settings page for the pane, for the desktops named in `currentDesktops`
// (the colon-separated XDG_CURRENT_DESKTOP list); none when no listed desktop is known.
std::optional<SettingsCommand> privacySettingsCommand(PrivacyPane pane, const QString &currentDesktops);

}  // namespace inklift
