/*
 * Gives the application's widgets a shared look: fixed signal colours, text sizes scaled from the
 * application font, and factories for recurring pieces such as labels, dividers, header bars and
 * empty states. The widget factories return objects without a parent, so the caller has to put
 * them into a layout or give them one. Colours taken from the palette are read at the time of the
 * call, and a widget styled earlier keeps its old ones until it is styled again. Two helper
 * classes work from outside the widgets: a proxy style that outlines check boxes and an event
 * filter that closes a window.
 */
#include "ui/UiStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>

namespace inklift::style {

// These four are the same in light and dark themes, unlike secondaryText(), which follows the
// palette.
QColor accentBlue() { return QColor(0x0a, 0x84, 0xff); }
QColor prominentBlue() { return QColor(0x00, 0x60, 0xdf); }
QColor successGreen() { return QColor(0x34, 0xc7, 0x59); }
QColor destructiveRed() { return QColor(0xff, 0x3b, 0x30); }

// Opacity runs from 0 to 1 and is written as a whole alpha from 0 to 255: 0.5 becomes 128. It is
// not clamped, so the caller must keep to the range.
QString cssColor(const QColor &color, double opacity) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(qRound(opacity * 255));
}

QColor secondaryText() {
    const QPalette palette = QApplication::palette();
    const QColor text = palette.color(QPalette::WindowText);
    const QColor window = palette.color(QPalette::Window);
    // The channel-wise mean, cut to a whole number: text 0 on a window of 239 gives 119. The
    // result is opaque.
    return QColor((text.red() + window.red()) / 2, (text.green() + window.green()) / 2,
                  (text.blue() + window.blue()) / 2);
}

void applyTextStyle(QWidget *widget, TextStyle textStyle) {
    QFont font = textStyle == TextStyle::Monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                                    : QApplication::font();
    // A font sized in pixels reports a point size of -1; scaling that would give invalid sizes, so
    // 10 stands in. From a base of 10, Title2 is 14, Subheadline 9.2 and Caption 8.5.
    const qreal base = QApplication::font().pointSizeF() > 0 ? QApplication::font().pointSizeF() : 10.0;
    switch (textStyle) {
    case TextStyle::Body:
        break;
    case TextStyle::Monospaced:
        // The system's fixed font brings its own size; this makes it match the text around it.
        font.setPointSizeF(base);
        break;
    case TextStyle::Headline:
        font.setWeight(QFont::DemiBold);
        break;
    case TextStyle::Title2:
        font.setPointSizeF(base * 1.4);
        font.setWeight(QFont::Medium);
        break;
    case TextStyle::Subheadline:
        font.setPointSizeF(base * 0.92);
        break;
    case TextStyle::Caption:
        font.setPointSizeF(base * 0.85);
        break;
    }
    widget->setFont(font);
}

void makeSecondary(QWidget *widget) {
    // Labels draw with WindowText, text fields with Text and buttons with ButtonText, so setting
    // all three makes this work for each of these kinds.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, secondaryText());
    palette.setColor(QPalette::Text, secondaryText());
    palette.setColor(QPalette::ButtonText, secondaryText());
    widget->setPalette(palette);
}

QLabel *label(const QString &text, TextStyle textStyle, bool secondary) {
    auto *result = new QLabel(text);
    // QLabel would otherwise guess the format and render text that looks like HTML as rich text,
    // hiding its tags.
    result->setTextFormat(Qt::PlainText);
    applyTextStyle(result, textStyle);
    if (secondary)
        makeSecondary(result);
    return result;
}

QLabel *glyphLabel(Glyph glyph, const QColor &color, int size) {
    auto *result = new QLabel;
    result->setPixmap(glyphIcon(glyph, color).pixmap(size, size));
    // Keeps a layout from stretching the label beyond its glyph.
    result->setFixedSize(size, size);
    return result;
}

// Drawn by a style sheet: a style's own button, lightened by its gradient or replaced by its theme,
// would not keep the white text readable.
void makeProminent(QPushButton *button) {
    const QColor blue = prominentBlue();
    // The pressed rule must follow the hover rule: both match while the mouse holds the button
    // down, and the later of two equally specific rules wins. The darker blue, %2, serves for the
    // border as well as the pressed state.
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: 1px solid %2;"
                                         " border-radius: 5px; padding: 3px 12px; }"
                                         " QPushButton:hover { background: %3; }"
                                         " QPushButton:pressed { background: %2; }"
                                         " QPushButton:focus { border: 2px solid palette(window-text); }")
                              .arg(blue.name(), blue.darker(125).name(), blue.lighter(108).name()));
}

namespace {

// Lets the underlying style draw the check box as usual and then adds an outline on top, mixed
// from 55% text and 45% window colour. Black text on a white window gives a grey of about 115.
// Other elements are passed through unchanged.
class OutlinedControlsStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_IndicatorCheckBox)
            return;
        const QColor text = option->palette.color(QPalette::WindowText);
        const QColor window = option->palette.color(QPalette::Window);
        QColor outline = text;
        outline.setRgbF(0.55 * text.redF() + 0.45 * window.redF(), 0.55 * text.greenF() + 0.45 * window.greenF(),
                        0.55 * text.blueF() + 0.45 * window.blueF());
        // The painter belongs to the caller, so its pen, brush and render hints are put back
        // afterwards.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(outline, 1));
        // Half a pixel inwards puts the one-pixel pen on pixel centres, which keeps straight edges
        // sharp under antialiasing and the outline inside the rectangle.
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter->restore();
    }
};

}  // namespace

// Created without a base style, so it wraps the default one. The caller takes ownership, or passes
// it to QApplication::setStyle(), which does.
QStyle *applicationStyle() { return new OutlinedControlsStyle; }

QFrame *divider() {
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    // A plain line is drawn in the WindowText colour, so that role is overridden to get a softer
    // line than the text.
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::Mid));
    line->setPalette(palette);
    return line;
}

QToolButton *menuButton() {
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("menuButton"));
    button->setAutoRaise(true);
    button->setIcon(glyphIcon(Glyph::OpenMenu, QApplication::palette().color(QPalette::ButtonText)));
    button->setIconSize(QSize(18, 18));
    // This merely names the key; nothing here binds it.
    button->setToolTip(QCoreApplication::translate("inklift::style", "Menu (%1)").arg(QStringLiteral("F10")));
    button->setAccessibleName(QCoreApplication::translate("inklift::style", "Menu"));
    // A click opens the menu the caller sets on the button, without a delay or a separate arrow.
    // The style sheet below removes the arrow the style would draw for it.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    return button;
}

namespace {

// Sees only the key presses that reach the window itself: those no control of it accepted.
class EscapeCloses : public QObject {
public:
    explicit EscapeCloses(QWidget *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is dropped before the comparison. Escape and Ctrl+Escape close the
        // window; with Shift or Alt the press goes on as usual.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() != Qt::Key_Escape || (modifiers != Qt::NoModifier && modifiers != Qt::ControlModifier))
            return false;
        // The cast holds because the filter is installed on a QWidget alone, in the constructor.
        // Returning true ends the handling of the press.
        static_cast<QWidget *>(watched)->close();
        return true;
    }
};

}  // namespace

// The filter is a child of the window and is deleted with it, so the pointer need not be kept.
void closeOnEscape(QWidget *window) { new EscapeCloses(window); }

QWidget *headerBar(const QList<QWidget *> &trailing, int trailingSpacing) {
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("headerBar"));
    bar->setAutoFillBackground(true);
    bar->setBackgroundRole(QPalette::Base);
    auto *row = new QHBoxLayout(bar);
    row->setSpacing(trailingSpacing);
    // The stretch comes first and takes the free width, which pushes the widgets to the right end.
    // Adding them to the row makes them children of the bar.
    row->addStretch(1);
    for (QWidget *widget : trailing)
        row->addWidget(widget);
    return bar;
}

QWidget *emptyState(Glyph glyph, const QString &title, const QString &explanation) {
    auto *panel = new QWidget;
    auto *column = new QVBoxLayout(panel);
    column->setSpacing(12);
    // Equal stretches above and below keep the content in the vertical middle.
    column->addStretch(1);
    column->addWidget(glyphLabel(glyph, secondaryText(), 48), 0, Qt::AlignHCenter);
    QLabel *titleLabel = label(title, TextStyle::Title2, true);
    column->addWidget(titleLabel, 0, Qt::AlignHCenter);
    QLabel *explanationLabel = label(explanation, TextStyle::Subheadline, true);
    explanationLabel->setObjectName(QStringLiteral("emptyStateExplanation"));
    explanationLabel->setAlignment(Qt::AlignHCenter);
    explanationLabel->setWordWrap(true);
    // Added without an alignment, unlike the glyph and the title, so that it gets the full width
    // to wrap in; the text centres itself inside the label.
    column->addWidget(explanationLabel);
    column->addStretch(1);
    return panel;
}

}  // namespace inklift::style
