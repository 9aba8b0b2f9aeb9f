#include "settings/ShortcutRecorder.h"

#include <QHBoxLayout>
#include <QLabel>

namespace inklift {

// Placeholder until the recorder lands: a row with the label only.
ShortcutRecorderRow::ShortcutRecorderRow(SettingsManager &, GlobalShortcutManager &, QWidget *parent)
    : QWidget(parent) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Capture Text:")));
}

}  // namespace inklift
