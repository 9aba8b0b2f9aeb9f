// How the windows and the menu look in a light and a dark palette, measured on the pixels the
// real widgets draw in the application's style.
#include "support/UiRig.h"
#include "ui/CapturedTextWindow.h"
#include "ui/SettingsWindow.h"
#include "ui/TrayMenu.h"
#include "ui/UiStyle.h"

#include <QCheckBox>
#include <QHash>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QtTest>

#include <cmath>

using namespace inklift;
using namespace inklift::test;

namespace {

// Turns each 0-255 channel into linear light and weights the three into one brightness, from 0 for
// black to 1 for white. Alpha is ignored.
double relativeLuminance(QRgb rgb) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        // Dark values take the straight segment, the rest the power curve: 10 gives 0.0392 and is
        // divided, 11 gives 0.0431 and goes through std::pow.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The order of the arguments does not matter, as the lighter colour is always the numerator. Equal
// colours give 1; black and white give 1.05 / 0.05 = 21. The 0.05 also keeps the divisor above
// zero.
double contrast(QRgb a, QRgb b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The most frequent colour of the area.
QRgb dominantColour(const QImage &image, const QRect &area) {
    QHash<QRgb, int> counts;
    // QRect::bottom() and right() are the last row and column inside the area, so the loops
    // include them.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    // An empty area returns this 0, transparent black. Between equally frequent colours the hash's
    // iteration order decides.
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return best;
}

// The strongest contrast of any pixel of the area with `against`.
double strongestContrast(const QImage &image, const QRect &area, QRgb against) {
    // 1 is the lowest possible contrast, so an empty area or one filled with `against` fails the
    // callers' thresholds.
    double strongest = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            strongest = std::max(strongest, contrast(image.pixel(x, y), against));
    return strongest;
}

// setColor() without a colour group sets the role for active, inactive and disabled widgets alike.
QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Midlight, QColor(0x42, 0x42, 0x42));
    dark.setColor(QPalette::Mid, QColor(0x25, 0x25, 0x25));
    dark.setColor(QPalette::Dark, QColor(0x1a, 0x1a, 0x1a));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// Adds the launcher that TrayMenu's constructor takes. Declared before the menu in a test, the rig
// outlives it.
struct LookRig : UiRig {
    RecordingLauncher launcher;
};

// The whole title must match, so "Copy" does not find "Copy All". Hidden buttons are passed over;
// nullptr means that none matched.
QPushButton *buttonTitled(QWidget &window, const QString &title) {
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        if (button->text() == title && button->isVisibleTo(&window))
            return button;
    }
    return nullptr;
}

}  // namespace

class WindowLookTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Fusion is put in place first, so style::applicationStyle() runs with the same current
        // style on every desktop. QApplication owns the style it is given.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setStyle(style::applicationStyle());
    }

    // Rows shared by all tests here: Qt Test calls the `_data` slot named after a test, then runs
    // the test once per row. The light row asks the style that initTestCase() installed.
    void palettes_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light") << QApplication::style()->standardPalette();
        QTest::newRow("dark") << darkPalette();
    }

    // White text on the blue buttons reaches 4.5:1 (the designed accent blue gives 3.6:1, lighter
    // where a style shades it); measured between the button's fill and its text pixels.
    void blueButtonsAreReadable_data() { palettes_data(); }
    void blueButtonsAreReadable() {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        LookRig rig;
        rig.capture.handleRecognizedText(QStringLiteral("Invoice 4711"));
        CapturedTextWindow result(rig.capture, rig.settings, rig.shortcuts, rig.sound, rig.urlOpener);
        SettingsWindow settings(rig.settings, rig.shortcuts, rig.sound, rig.updates, rig.autostart, rig.notifications);
        result.show();
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        QPushButton *copyAll = buttonTitled(result, QStringLiteral("Copy All"));
        QPushButton *done = buttonTitled(settings, QStringLiteral("Done"));
        // The click falls between the two lookups because buttonTitled() sees only buttons that
        // are visible at that moment.
        result.findChild<QPushButton *>(QStringLiteral("panelToggle"))->click();
        QPushButton *copy = buttonTitled(result, QStringLiteral("Copy"));
        for (QPushButton *button : {copyAll, copy, done}) {
            QVERIFY(button);
            const QImage image = button->grab().toImage();
            // Leaves out four pixels on each side, so the border and the corners count neither as
            // fill nor as text; a 100x30 button is measured on 92x22.
            const QRect inside = image.rect().adjusted(4, 4, -4, -4);
            const QRgb fill = dominantColour(image, inside);
            // Smoothed glyph edges are blends of text and fill, so the strongest pixel stands for
            // the text colour.
            const double ratio = strongestContrast(image, inside, fill);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2 on %3").arg(button->text()).arg(ratio).arg(QColor(fill).name())));
        }
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    // The outline of an unchecked box stands out from the window at 3:1 or more.
    void uncheckedBoxesStandOut_data() { palettes_data(); }
    void uncheckedBoxesStandOut() {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        LookRig rig;
        // Set before the window is built, so that the box starts unchecked.
        rig.settings.setPlaySoundEffects(false);
        SettingsWindow settings(rig.settings, rig.shortcuts, rig.sound, rig.updates, rig.autostart, rig.notifications);
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        QCheckBox *box = nullptr;
        for (QCheckBox *candidate : settings.findChildren<QCheckBox *>()) {
            if (candidate->text() == QStringLiteral("Play sound effects"))
                box = candidate;
        }
        // A check mark inside the indicator would add contrast of its own and hide a faint
        // outline.
        QVERIFY(box && !box->isChecked());
        const QImage image = box->grab().toImage();
        QStyleOptionButton option;
        // Gives the style the box's size and state, from which it works out where the indicator
        // lies.
        option.initFrom(box);
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QRgb window = palette.color(QPalette::Window).rgb();
        // A pixel near the right edge must show the bare window colour, or the ratio below would
        // be measured against the wrong background.
        QCOMPARE(image.pixel(image.width() - 2, image.height() / 2), window);
        // The box's inside is measured too but cannot pass for an outline: in the dark palette,
        // Base against Window gives only about 1.17.
        const double ratio = strongestContrast(image, indicator, window);
        QVERIFY2(ratio >= 3, qPrintable(QString::number(ratio)));
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    // The menu's glyphs are drawn in the palette's text colour, never taken from an icon theme.
    void menuGlyphsFollowThePalette_data() { palettes_data(); }
    void menuGlyphsFollowThePalette() {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        // An icon theme that has icons of these names, where one is installed.
        for (const QString theme : {QStringLiteral("breeze"), QStringLiteral("Adwaita")}) {
            // If neither theme has the icon, the last name stays set and the test still runs.
            QIcon::setThemeName(theme);
            if (QIcon::hasThemeIcon(QStringLiteral("edit-paste")))
                break;
        }
        LookRig rig;
        TrayMenu menu(rig.capture, rig.settings, rig.shortcuts, rig.updates, rig.launcher, rig.imageFileChooser);
        menu.rebuild();
        const QColor text = palette.color(QPalette::WindowText);
        for (QAction *action : menu.actions()) {
            if (action->isSeparator() || action->text().startsWith(QStringLiteral("Quit Inklift")))
                continue;
            const QImage glyph = action->icon().pixmap(24).toImage();
            int drawn = 0, inTextColour = 0;
            for (int y = 0; y < glyph.height(); ++y) {
                for (int x = 0; x < glyph.width(); ++x) {
                    const QColor pixel = glyph.pixelColor(x, y);
                    // Skips the background and the soft edges of the glyph, whose colour is less
                    // exact.
                    if (pixel.alpha() < 200)
                        continue;
                    ++drawn;
                    // Adds 1 when the three channel differences total less than 30: against white,
                    // 250 in each channel (15) counts, 245 (30) does not.
                    inTextColour += qAbs(pixel.red() - text.red()) + qAbs(pixel.green() - text.green()) +
                                        qAbs(pixel.blue() - text.blue()) < 30;
                }
            }
            // The minimum of 10 keeps an action without an icon from passing with 0 equal to 0.
            QVERIFY2(drawn > 10 && inTextColour == drawn, qPrintable(action->text()));
        }
        QApplication::setPalette(QApplication::style()->standardPalette());
    }
};

// Supplies main(), which creates the application object before any slot runs; the widgets and the
// palette calls need it.
QTEST_MAIN(WindowLookTest)
#include "tst_window_look.moc"
