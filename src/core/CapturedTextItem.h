#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUuid>

namespace inklift {

// One history entry. Entries are compared by `id` only; they never change after creation.
struct CapturedTextItem {
    QUuid id;
    QString text;
    QDateTime timestamp;

    static CapturedTextItem make(const QString &text) {
        return {QUuid::createUuid(), text, QDateTime::currentDateTime()};
    }
    bool operator==(const CapturedTextItem &other) const { return id == other.id; }
};

using CaptureHistory = QList<CapturedTextItem>;

}  // namespace inklift

Q_DECLARE_METATYPE(inklift::CapturedTextItem)
