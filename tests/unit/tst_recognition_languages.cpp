/*
 * Checks the step from desktop locales and a stored setting to the language tags used for reading.
 * A locale is mapped to one tag or to an empty string, a list of locales is merged with the user's
 * choice, and the chosen tags are written to and parsed from one comma-separated string. The
 * functions are called directly on strings, with no engine or desktop involved.
 */
#include "core/RecognitionLanguages.h"

#include <QTest>

using namespace inklift;

class TestRecognitionLanguages : public QObject {
    Q_OBJECT

private slots:
    void localesNameTheLanguagesInklifReads_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("tag");
        // The tag's region is not taken from the locale: Austrian German gives de-DE.
        QTest::newRow("region of its own") << "de_AT" << "de-DE";
        QTest::newRow("encoding and modifier") << "fr_BE.UTF-8@euro" << "fr-FR";
        QTest::newRow("language alone") << "pt" << "pt-BR";
        QTest::newRow("Taiwan reads traditional Chinese") << "zh_TW" << "zh-Hant";
        QTest::newRow("Hong Kong reads traditional Chinese") << "zh_HK.UTF-8" << "zh-Hant";
        QTest::newRow("Chinese without a region is simplified") << "zh" << "zh-Hans";
        QTest::newRow("Vietnamese") << "vi_VN" << "vi-VT";
        QTest::newRow("a language Inklift does not read") << "pl_PL" << "";
        QTest::newRow("not a language") << "C" << "";
    }
    void localesNameTheLanguagesInklifReads() {
        QFETCH(QString, locale);
        QFETCH(QString, tag);
        QCOMPARE(recognitionLanguageOfLocale(locale), tag);
    }

    void expectedLanguagesAreTheChosenOnesOrTheDesktopsWithEnglish_data() {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("locales");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("automatic, English desktop") << QStringList{} << QStringList{"en_GB"} << QStringList{"en-US"};
        QTest::newRow("automatic, no locale") << QStringList{} << QStringList{} << QStringList{"en-US"};
        QTest::newRow("automatic, German desktop")
            << QStringList{} << QStringList{"de_DE", "en_US"} << QStringList{"de-DE", "en-US"};
        // pl_PL has no tag and drops out, ru_RU and ru both give ru-RU, which is kept once, and
        // en-US is added at the end.
        QTest::newRow("automatic, languages it does not read left out")
            << QStringList{} << QStringList{"pl_PL", "ru_RU", "ru"} << QStringList{"ru-RU", "en-US"};
        // A choice replaces the desktop's languages, so de_DE is ignored, and English is not added
        // to it.
        QTest::newRow("chosen, without English") << QStringList{"ja-JP"} << QStringList{"de_DE"}
                                                 << QStringList{"ja-JP"};
    }
    void expectedLanguagesAreTheChosenOnesOrTheDesktopsWithEnglish() {
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, locales);
        QFETCH(QStringList, expected);
        QCOMPARE(expectedRecognitionLanguages(chosen, locales), expected);
    }

    void storedListKeepsOnlyKnownTagsOnce() {
        // The unknown xx-YY and the second de-DE are dropped, the space after the comma is
        // tolerated, and the order stays.
        QCOMPARE(parseRecognitionLanguages(QStringLiteral("de-DE, xx-YY,ru-RU,de-DE")),
                 (QStringList{"de-DE", "ru-RU"}));
        QCOMPARE(parseRecognitionLanguages(QStringLiteral("nonsense")), QStringList{});
        QCOMPARE(formatRecognitionLanguages({"ko-KR", "en-US"}), QStringLiteral("ko-KR,en-US"));
        QCOMPARE(parseRecognitionLanguages(formatRecognitionLanguages({"th-TH", "ar-SA"})),
                 (QStringList{"th-TH", "ar-SA"}));
    }
};

QTEST_GUILESS_MAIN(TestRecognitionLanguages)
#include "tst_recognition_languages.moc"
