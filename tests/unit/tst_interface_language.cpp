#include "app/InterfaceLanguage.h"
#include "app/WindowRegistry.h"
#include "core/DesktopLanguages.h"
#include "ui/CapturedTextWindow.h"
#include "ui/HistoryText.h"
#include "ui/SettingsWindow.h"
#include "ui/TrayMenu.h"
#include "support/UiRig.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

using namespace inklift;
using namespace inklift::test;

namespace {

using Environment = QMap<QString, QString>;

const QStringList kShippedLanguages = {"de", "fr", "es", "ru", "zh_CN", "ja"};

// The translators installed for one test, taken out again when it ends.
struct SpokenLanguage {
    QString chosen;
    explicit SpokenLanguage(const QStringList &languages)
        : chosen(installInterfaceTranslations(languages, translationsFolder())) {}
    ~SpokenLanguage() {
        for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

// The texts of the window's labels, buttons and pickers that it does not show in full: narrower
// than the text needs, wrapped text lower than its lines, or reaching past the window's side or the side of
// the scrolling area it is in.
QStringList textsCutOff(QWidget &window) {
    QStringList cut;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        QString text;
        bool fits = true;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            text = label->text();
            fits = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                     : label->width() >= label->sizeHint().width();
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            text = button->text();
            fits = button->width() >= button->sizeHint().width();
        } else if (auto *picker = qobject_cast<QComboBox *>(widget)) {
            // As wide as its longest choice asks for.
            text = picker->currentText();
            fits = picker->width() >= picker->sizeHint().width();
        }
        if (text.isEmpty())
            continue;
        const int left = widget->mapTo(&window, QPoint(0, 0)).x();
        int visibleLeft = 0;
        int visibleRight = window.width();
        for (QWidget *ancestor = widget->parentWidget(); ancestor && ancestor != &window;
             ancestor = ancestor->parentWidget()) {
            if (auto *scrollArea = qobject_cast<QAbstractScrollArea *>(ancestor)) {
                const int viewportLeft = scrollArea->viewport()->mapTo(&window, QPoint(0, 0)).x();
                visibleLeft = std::max(visibleLeft, viewportLeft);
                visibleRight = std::min(visibleRight, viewportLeft + scrollArea->viewport()->width());
            }
        }
        if (!fits || left < visibleLeft || left + widget->width() > visibleRight)
            cut.append(text);
    }
    return cut;
}

// Fails the test with the texts the window does not show in full.
#define VERIFY_NOTHING_CUT_OFF(window) \
    QVERIFY2(textsCutOff(window).isEmpty(), qPrintable(textsCutOff(window).join(QStringLiteral(" | "))))

// What a person reads in the window: the texts of its labels and buttons and their tooltips.
QStringList shownTexts(QWidget &window) {
    QStringList texts;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts.append(label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts.append(button->text());
        texts.append(widget->toolTip());
    }
    texts.removeAll(QString());
    return texts;
}

// The app's windows and menu in one language, with every part shown that has texts of its own:
// the settings window with an update on offer and a shortcut that is taken, the result window
// with a current text and a history, and the menu with recent captures. Windows open as the app
// opens them: at their size hint, bounded by the screen.
struct Scenes : UiRig {
    SpokenLanguage spoken;
    RecordingLauncher launcher;
    TrayMenu menu{capture, settings, shortcuts, updates, launcher, imageFileChooser};
    WindowRegistry windows;
    QWidget *settingsWindow = nullptr;
    CapturedTextWindow *resultWindow = nullptr;

    // English for an empty language.
    explicit Scenes(const QString &language) : Scenes(language.isEmpty() ? QStringList() : QStringList{language}) {}
    explicit Scenes(const QStringList &languages) : spoken(languages) {}

    void open() {
        hotKeys.registrationFailure = HotKeyFailure{HotKeyFailure::Kind::Taken, QStringLiteral("is taken")};
        shortcuts.registerGlobalShortcut();
        feed.body = LocalFeedServer::feedOf(QStringLiteral("1.4.0"), QStringLiteral("Faster capture"), true);
        updates.checkForUpdates(true);
        QTRY_VERIFY(updates.updateAvailable());
        capture.setCapturedText(QStringLiteral("Invoice 4711"));
        addEntries(12);
        windows.registerWindow(QStringLiteral("settings"), QStringLiteral("settings"), [this] {
            return new SettingsWindow(settings, shortcuts, sound, updates, autostart, notifications);
        });
        windows.registerWindow(QStringLiteral("captured-text"), QStringLiteral("captured-text"), [this] {
            return new CapturedTextWindow(capture, settings, shortcuts, sound, urlOpener);
        });
        settingsWindow = windows.openWindow(QStringLiteral("settings"));
        resultWindow = static_cast<CapturedTextWindow *>(windows.openWindow(QStringLiteral("captured-text")));
        settle();
    }
    void showHistory() {
        resultWindow->showHistoryPanel();
        settle();
    }
    QStringList texts() {
        QStringList all = shownTexts(*settingsWindow) + shownTexts(*resultWindow);
        showHistory();
        all += shownTexts(*resultWindow);
        for (QAction *action : menu.actions())
            all.append(action->text().section(QLatin1Char('\t'), 0, 0));
        return all;
    }
};

}  // namespace

class InterfaceLanguageTest : public QObject {
    Q_OBJECT
private slots:
    void desktopLanguagesAreReadAsGettextReadsThem_data() {
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<QStringList>("languages");
        QTest::newRow("LANG alone, encoding dropped") << Environment{{"LANG", "de_DE.UTF-8"}} << QStringList{"de_DE"};
        QTest::newRow("LANGUAGE first, then the locale")
            << Environment{{"LANGUAGE", "fr_CA:fr:en"}, {"LANG", "de_DE.UTF-8"}}
            << QStringList{"fr_CA", "fr", "en", "de_DE"};
        QTest::newRow("LC_ALL over LC_MESSAGES over LANG")
            << Environment{{"LC_ALL", "ru_RU.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "es_ES.UTF-8"}}
            << QStringList{"ru_RU"};
        QTest::newRow("LC_MESSAGES over LANG")
            << Environment{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "es_ES.UTF-8"}} << QStringList{"ja_JP"};
        QTest::newRow("modifier dropped, repeats listed once")
            << Environment{{"LANGUAGE", "de_DE::de_DE"}, {"LANG", "de_DE.UTF-8@euro"}} << QStringList{"de_DE"};
        QTest::newRow("the C locale names no language and silences LANGUAGE")
            << Environment{{"LANGUAGE", "de"}, {"LANG", "C.UTF-8"}} << QStringList{};
        QTest::newRow("no locale set is the C locale") << Environment{{"LANGUAGE", "de"}} << QStringList{};
        QTest::newRow("POSIX") << Environment{{"LC_ALL", "POSIX"}} << QStringList{};
    }
    void desktopLanguagesAreReadAsGettextReadsThem() {
        QFETCH(Environment, environment);
        QFETCH(QStringList, languages);
        QCOMPARE(desktopLanguages([&](const char *name) { return environment.value(QLatin1String(name)); }),
                 languages);
    }

    // The first language with a translation wins, with Qt's own for the standard buttons; an
    // English one before it keeps the designed texts.
    void speaksTheFirstTranslatedLanguage_data() {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("German of Germany") << QStringList{"de_DE"} << "de" << "Einstellungen" << "Abbrechen";
        QTest::newRow("past a language without a translation")
            << QStringList{"pt_BR", "ru_RU"} << "ru" << "Настройки" << "Отмена";
        QTest::newRow("Simplified Chinese") << QStringList{"zh_CN"} << "zh_CN" << "设置" << "取消";
        QTest::newRow("Traditional Chinese is not Simplified") << QStringList{"zh_TW"} << "" << "Settings" << "Cancel";
        QTest::newRow("English first") << QStringList{"en_GB", "ja_JP"} << "" << "Settings" << "Cancel";
        QTest::newRow("none") << QStringList{} << "" << "Settings" << "Cancel";
    }
    void speaksTheFirstTranslatedLanguage() {
        QFETCH(QStringList, languages);
        QFETCH(QString, chosen);
        QFETCH(QString, settings);
        QFETCH(QString, cancel);
        Scenes scenes(languages);
        QCOMPARE(scenes.spoken.chosen, chosen);
        QStringList titles;
        for (QAction *action : scenes.menu.actions())
            titles.append(action->text());
        QVERIFY2(titles.contains(settings), qPrintable(titles.join(" | ")));
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), cancel);
    }

    // The key names of a shortcut read the same in every language.
    void keyNamesStayAsTheDesktopShowsThem() {
        for (const QString &language : kShippedLanguages) {
            Scenes scenes(language);
            const QList<QAction *> items = scenes.menu.actions();
            QVERIFY2(items.first()->text().endsWith(QStringLiteral("\tSuper+Shift+C")),
                     qPrintable(language + ": " + items.first()->text()));
            QVERIFY2(items.last()->text().endsWith(QStringLiteral("\tCtrl+Q")), qPrintable(language));
        }
    }

    void everyTextFitsInEveryLanguage_data() { languages(); }
    // Every label and button shows its whole text, in English and in every shipped language.
    void everyTextFitsInEveryLanguage() {
        QFETCH(QString, language);
        Scenes scenes(language);
        QCOMPARE(scenes.spoken.chosen, language);
        scenes.open();
        VERIFY_NOTHING_CUT_OFF(*scenes.settingsWindow);
        VERIFY_NOTHING_CUT_OFF(*scenes.resultWindow);
        scenes.showHistory();
        VERIFY_NOTHING_CUT_OFF(*scenes.resultWindow);
    }

    // Where the desktop gives no hot key, Settings says what to do there in the language, with
    // the command to bind as it stands (the log says it in English).
    void theDesktopsStepReadsInTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("step");
        QTest::newRow("en") << "" << "Settings → Keyboard → View and Customize Shortcuts";
        QTest::newRow("de") << "de" << "Einstellungen → Tastatur → Tastenkombinationen anzeigen und anpassen";
        QTest::newRow("ru") << "ru" << "Настройки → Клавиатура → Просмотр и изменение комбинаций клавиш";
        QTest::newRow("ja") << "ja" << "設定 → キーボード → ショートカットの表示とカスタマイズ";
    }
    void theDesktopsStepReadsInTheLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, step);
        const std::optional<QByteArray> desktops = qEnvironmentVariableIsSet("XDG_CURRENT_DESKTOP")
                                                       ? std::optional(qgetenv("XDG_CURRENT_DESKTOP"))
                                                       : std::nullopt;
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        Scenes scenes(language);
        scenes.hotKeys.trusted = false;
        scenes.shortcuts.registerGlobalShortcut();
        scenes.open();
        if (desktops)
            qputenv("XDG_CURRENT_DESKTOP", *desktops);
        else
            qunsetenv("XDG_CURRENT_DESKTOP");
        const QString problem = scenes.settingsWindow->findChild<QLabel *>(QStringLiteral("shortcutProblem"))->text();
        QVERIFY2(problem.contains(step), qPrintable(problem));
        QVERIFY2(problem.endsWith(QStringLiteral("app.inklift.Inklift.Capture")), qPrintable(problem));
        VERIFY_NOTHING_CUT_OFF(*scenes.settingsWindow);
    }

    void noEnglishLeftInAShippedLanguage_data() { shippedLanguages(); }
    // What the windows and the menu show in English, other than names, numbers and what was
    // captured, reads otherwise in each shipped language: a text that skips the translation
    // shows up here.
    void noEnglishLeftInAShippedLanguage() {
        QFETCH(QString, language);
        Scenes english{QString()};
        english.open();
        const QStringList englishTexts = english.texts();
        Scenes translated(language);
        translated.open();
        static const QRegularExpression untranslated(QStringLiteral(
            "^(Inklift|Inklift v.*|Super\\+Shift\\+C|Faster capture|Invoice 4711|entry \\d+|[^A-Za-z]*)$"));
        QStringList times;
        for (const CapturedTextItem &item : translated.capture.captureHistory())
            times.append(historyTimestamp(item.timestamp));
        QStringList left;
        for (const QString &text : translated.texts()) {
            if (englishTexts.contains(text) && !untranslated.match(text).hasMatch() && !times.contains(text) &&
                !left.contains(text))
                left.append(text);
        }
        QVERIFY2(left.isEmpty(), qPrintable(left.join(" | ")));
    }

private:
    void shippedLanguages() {
        QTest::addColumn<QString>("language");
        for (const QString &language : kShippedLanguages)
            QTest::newRow(qPrintable(language)) << language;
    }
    void languages() {
        shippedLanguages();
        QTest::newRow("en") << QString();
    }
};

QTEST_MAIN(InterfaceLanguageTest)
#include "tst_interface_language.moc"
