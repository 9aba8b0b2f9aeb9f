/*
 * Filters messages through Qt's process-wide handler: a shared count keeps one handler installed
 * while objects live, and a per-thread flag picks whose messages it drops.
 */
#include "ui/DecoderWarningsSilenced.h"

#include <QString>

#include <mutex>

namespace inklift {
namespace {

thread_local bool t_silenced = false;
std::mutex s_mutex;
int s_users = 0;
QtMessageHandler s_previous = nullptr;

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    // A fatal message is the last word of a program about to abort.
    if (t_silenced && type != QtCriticalMsg && type != QtFatalMsg)
        return;
    if (s_previous)
        s_previous(type, context, message);
}

}  // namespace

DecoderWarningsSilenced::DecoderWarningsSilenced() {
    t_silenced = true;
    std::lock_guard lock(s_mutex);
    // Only the first live object installs the handler; a second install would store handle in
    // s_previous and make it call itself endlessly.
    if (s_users++ == 0)
        s_previous = qInstallMessageHandler(&handle);
}

DecoderWarningsSilenced::~DecoderWarningsSilenced() {
    t_silenced = false;
    std::lock_guard lock(s_mutex);
    if (--s_users == 0)
        qInstallMessageHandler(s_previous);
}

}  // namespace inklift
