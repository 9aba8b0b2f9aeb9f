#include "settings/SettingsWindow.h"

namespace inklift {

// Placeholder: the settings window comes with the settings window work.
QWidget *createSettingsWindow() { return new QWidget(); }

}  // namespace inklift
