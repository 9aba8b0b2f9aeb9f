#pragma once

// The managers the menu and the two windows observe, on fake platform services.

#include "capture/ScreenCaptureManager.h"
#include "hotkey/GlobalShortcutManager.h"
#include "notification/NotificationManager.h"
#include "platform/curl/CurlHttpsFetcher.h"
#include "platform/freedesktop/XdgAutostartEntry.h"
#include "settings/AutostartManager.h"
#include "settings/SettingsManager.h"
#include "sound/SoundManager.h"
#include "support/FakeHotKeyBackend.h"
#include "support/LocalFeedServer.h"
#include "support/TestSupport.h"
#include "update/UpdateManager.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace inklift::test {

struct UiRig : CaptureServices {
    RecordingUrlOpener urlOpener;
    ScriptedImageFileChooser imageFileChooser;
    FakeHotKeyBackend hotKeys;
    GlobalShortcutManager shortcuts{settings, hotKeys};
    std::unique_ptr<ScreenCaptureManager> captureManager = makeManager();
    ScreenCaptureManager &capture = *captureManager;
    // The update checker reads its feed from 127.0.0.1, as running version 1.0 (1).
    LocalFeedServer feed;
    CurlHttpsFetcher httpsFetcher;
    UpdateManager updates{store, urlOpener, httpsFetcher, UpdateCheckConfig{.releasesURL = feed.url(), .runningBuild = {"1.0", "1"}}};
    // The real autostart entry, in a folder of its own.
    QTemporaryDir configHome;
    XdgAutostartEntry autostartEntry{configHome.filePath(QStringLiteral("autostart")), QStringLiteral("/usr/bin/inklift")};
    AutostartManager autostart{autostartEntry};
    RecordingNotifications desktopNotifications;
    NotificationManager notifications{settings, desktopNotifications};

    // Adds entries "entry 1" (oldest) to "entry N" (newest, first in the history).
    void addEntries(int count) {
        for (int i = 1; i <= count; ++i)
            capture.addToHistory(QStringLiteral("entry %1").arg(i));
    }
};

// Lets queued work (the menu's rebuild, the permission probe) run.
inline void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

}  // namespace inklift::test
