#pragma once

#include <QByteArray>
#include <QFile>

// A memory figure of this process from /proc/self/status, in MiB ("VmRSS", "VmHWM", ...); -1 when
// it cannot be read.
inline double processStatusMiB(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}
