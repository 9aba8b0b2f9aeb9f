#pragma once

#include <QWidget>

namespace inklift {

// The settings window ("settings").
QWidget *createSettingsWindow();

}  // namespace inklift
