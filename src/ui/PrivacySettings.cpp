/*
 * Maps a privacy pane and a list of desktop names to the command line that opens a matching
 * settings page; it only builds the command and starts nothing.
 */
#include "ui/PrivacySettings.h"

namespace inklift {

std::optional<SettingsCommand> privacySettingsCommand(PrivacyPane pane, const QString &currentDesktops) {
    const bool screenRecording = pane == PrivacyPane::ScreenRecording;
    // The first known name in list order decides: "ubuntu:GNOME" passes over "ubuntu" and gives
    // the GNOME command. Empty entries are dropped.
    for (const QString &desktop : currentDesktops.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (desktop.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0) {
            // Screen sharing lives in the Sharing panel; what apps may do, in the Privacy panel.
            return SettingsCommand{QStringLiteral("gnome-control-center"),
                                   {screenRecording ? QStringLiteral("sharing") : QStringLiteral("privacy")}};
        }
        if (desktop.compare(QLatin1String("KDE"), Qt::CaseInsensitive) == 0) {
            return SettingsCommand{QStringLiteral("systemsettings"),
                                   {screenRecording ? QStringLiteral("kcm_app-permissions")
                                                    : QStringLiteral("kcm_access")}};
        }
    }
    return std::nullopt;
}

}  // namespace inklift
