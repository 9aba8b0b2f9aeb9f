#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace inklift {

struct DisplayInfo {
    QString name;
    int width = 0;   // points
    int height = 0;  // points
    QRectF frame;    // points, desktop coordinates
    bool isPrimary = false;
};

// The screen the overlay covers: geometry in points and the device pixel ratio.
struct MainScreenInfo {
    QString name;
    QRectF frame;
    QRectF visibleFrame;
    double scale = 1.0;
};

// An error text in place of a value.
struct GrabError {
    QString description;
};

// Screenshots of the desktop and the list of displays.
class ScreenGrabber {
public:
    virtual ~ScreenGrabber() = default;
    virtual std::optional<MainScreenInfo> mainScreen() const = 0;
    // The displays that can be captured, or an error when the desktop refuses screen capture.
    virtual std::variant<QList<DisplayInfo>, GrabError> displays() = 0;
    // Whether the desktop lets this program capture the screen, asked without blocking: `done`
    // gets none or the reason on the main thread, at once or when the desktop answers. Desktops
    // that answer `displays` at once answer this from it.
    virtual void checkCapturePermission(std::function<void(std::optional<GrabError>)> done) {
        const auto listed = displays();
        const auto *error = std::get_if<GrabError>(&listed);
        done(error ? std::optional(*error) : std::nullopt);
    }
    using GrabResult = std::variant<QImage, GrabError>;
    // Grabs the whole main screen at device resolution (devicePixelRatio set to its scale) and
    // hands the image, or the reason it failed, to `done` on the main thread: at once, or later
    // when the desktop answers asynchronously. `done` is called exactly once.
    virtual void grabMainScreen(std::function<void(GrabResult)> done) = 0;
};

}  // namespace inklift
