#pragma once

#include <QMenu>

#include <memory>

namespace inklift {

class ScreenCaptureManager;
class WindowRegistry;

// The tray menu, rebuilt whenever one of its inputs changes.
std::unique_ptr<QMenu> createMenuBarMenu(ScreenCaptureManager &captureManager, WindowRegistry &windows);

}  // namespace inklift
