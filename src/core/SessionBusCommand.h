#pragma once

#include <QLatin1String>
#include <QString>

// Where the running Inklift answers on the session bus, and the command line that calls one of its
// methods there: what a person binds to a key in a desktop's own keyboard settings.
namespace inklift::bus {

inline constexpr QLatin1String kServiceName("app.inklift.Inklift");
inline constexpr QLatin1String kObjectPath("/app/inklift/Inklift");
inline constexpr QLatin1String kInterface("app.inklift.Inklift");

// "dbus-send --session --type=method_call --dest=app.inklift.Inklift /app/inklift/Inklift
// app.inklift.Inklift.<method>"
inline QString commandLine(const QString &method) {
    return QStringLiteral("dbus-send --session --type=method_call --dest=%1 %2 %3.%4")
        .arg(kServiceName, kObjectPath, kInterface, method);
}

}  // namespace inklift::bus
