#pragma once

#include <QWidget>

namespace inklift {

class GlobalShortcutManager;
class SettingsManager;

// The "Capture Text:" row of the settings window: the shortcut field, which records a new
// combination after a click, and the "Reset"/"Cancel" button beside it.
class ShortcutRecorderRow : public QWidget {
    Q_OBJECT
public:
    ShortcutRecorderRow(SettingsManager &settings, GlobalShortcutManager &shortcuts, QWidget *parent = nullptr);
};

}  // namespace inklift
