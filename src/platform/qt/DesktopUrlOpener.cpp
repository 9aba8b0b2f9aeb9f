/*
 * Hands the URL to the desktop's default handler and drops openUrl's success result.
 */
#include "platform/qt/DesktopUrlOpener.h"

#include <QDesktopServices>

namespace inklift {

void DesktopUrlOpener::open(const QUrl &url) { QDesktopServices::openUrl(url); }

}  // namespace inklift
