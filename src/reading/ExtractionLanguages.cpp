/*
 * Counts the letters of a text by writing system, decides which script leads, and puts together
 * the Tesseract language lists that read each script. countScripts fills a ScriptCount, and
 * dominantScript decides from those numbers alone. Apart from the written-out
 * scriptProbeLanguages, the lists start from kExtractionLanguages, so reordering that table
 * changes which model comes first. Nothing here keeps state between calls.
 */
#include "reading/ExtractionLanguages.h"

#include <QChar>

#include <algorithm>

namespace inklift {

namespace {

// A non-Latin script leads from this share of the letters on.
constexpr double kNonLatinShare = 0.25;
// Below this share of the letters the leading script is not trusted.
constexpr double kLeadingShare = 0.6;
// What a Han, kana or Hangul character counts for, in letters.
constexpr int kSyllableWeight = 2;

std::optional<TextScript> scriptOf(char32_t c) {
    // Digits, spaces and punctuation have no script of their own in Unicode, so they reach the
    // default, as do scripts without a model here, such as Greek.
    switch (QChar::script(c)) {
    case QChar::Script_Latin:
        return TextScript::Latin;
    case QChar::Script_Cyrillic:
        return TextScript::Cyrillic;
    case QChar::Script_Han:
        return TextScript::Han;
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return TextScript::Japanese;
    case QChar::Script_Hangul:
        return TextScript::Hangul;
    case QChar::Script_Thai:
        return TextScript::Thai;
    case QChar::Script_Arabic:
        return TextScript::Arabic;
    default:
        return std::nullopt;
    }
}

// đ ă ơ ư and the letters with a dot below or a hook above (U+1EA0..U+1EF9).
bool isVietnameseMark(char32_t c) {
    const char32_t lower = QChar::toLower(c);
    // The range holds both cases, so c is tested as it is; only the four single letters need
    // lowering.
    return lower == U'đ' || lower == U'ă' || lower == U'ơ' || lower == U'ư' || (c >= 0x1EA0 && c <= 0x1EF9);
}

// The values run from 0 to 6 in declaration order. A new script needs the 7s in
// ScriptCount::counts and dominantScript raised too.
int index(TextScript script) { return static_cast<int>(script); }

QStringList languagesOf(TextScript script) {
    QStringList languages;
    for (const ExtractionLanguage &language : kExtractionLanguages) {
        if (language.script == script)
            languages.append(QLatin1String(language.tesseractLanguage));
    }
    return languages;
}

// Whether the models of the script misread the Latin words that its text often carries, so that
// its text is read with English as well.
bool alsoReadWithEnglish(TextScript script) {
    switch (script) {
    case TextScript::Cyrillic:
    case TextScript::Hangul:
    case TextScript::Thai:
    case TextScript::Arabic:
        return true;
    case TextScript::Latin:
    case TextScript::Han:
    case TextScript::Japanese:
        break;
    }
    return false;
}

// Matches one language name exactly; a list such as "rus+ukr" finds nothing.
std::optional<TextScript> scriptOfLanguage(const QString &tesseractLanguage) {
    for (const ExtractionLanguage &language : kExtractionLanguages) {
        if (tesseractLanguage == QLatin1String(language.tesseractLanguage))
            return language.script;
    }
    return std::nullopt;
}

}  // namespace

ScriptCount countScripts(const QString &text) {
    ScriptCount count;
    for (const char32_t c : text.toUcs4()) {
        const std::optional<TextScript> script = scriptOf(c);
        // Marks count as letters because Thai vowel signs and tone marks are characters of their
        // own: "ที่" counts 3.
        if (!script || !(QChar::isLetter(c) || QChar::isMark(c)))
            continue;
        ++count.letters;
        ++count.counts[index(*script)];
        if (*script == TextScript::Latin && isVietnameseMark(c))
            ++count.vietnameseMarks;
    }
    count.latin = count.counts[index(TextScript::Latin)];
    return count;
}

// Example: 5 Han characters among 23 Latin letters weigh 10 of 33, past both the quarter (8.25)
// and 0.6 of the non-Latin weight (6), so the text is Han. Unweighted, 5 of 28 would miss the
// quarter.
std::optional<TextScript> ScriptCount::dominantScript() const {
    if (letters == 0)
        return std::nullopt;
    // Kana mark Japanese; the Han characters of a Japanese text count for Japanese too.
    int adjusted[7];
    std::copy(std::begin(counts), std::end(counts), adjusted);
    if (adjusted[index(TextScript::Japanese)] > 0) {
        adjusted[index(TextScript::Japanese)] += adjusted[index(TextScript::Han)];
        adjusted[index(TextScript::Han)] = 0;
    }
    // A Han, kana or Hangul character is a syllable or a word: it weighs as much as a few Latin
    // letters, so that Chinese with Latin names in it ("此 GtkAction 所关联的 GtkActionGroup")
    // stays Chinese.
    int weightedLetters = letters;
    for (const TextScript syllabic : {TextScript::Han, TextScript::Japanese, TextScript::Hangul}) {
        // letters already holds each character once, so only the extra weight is added.
        weightedLetters += (kSyllableWeight - 1) * adjusted[index(syllabic)];
        adjusted[index(syllabic)] *= kSyllableWeight;
    }
    int best = -1;
    for (int i = 0; i < 7; ++i) {
        // The first non-Latin script is taken even at 0, so best is a valid index after the loop;
        // ties stay with the earlier script.
        if (i != index(TextScript::Latin) && (best < 0 || adjusted[i] > adjusted[best]))
            best = i;
    }
    const int nonLatinLetters = weightedLetters - latin;
    if (adjusted[best] >= kNonLatinShare * weightedLetters && adjusted[best] >= kLeadingShare * nonLatinLetters)
        return static_cast<TextScript>(best);
    if (latin >= kLeadingShare * weightedLetters)
        return TextScript::Latin;
    // Reached by mixed text: 10 Latin, 5 Cyrillic and 5 Thai letters pass the quarter, but 5 is
    // below 0.6 of 10, and Latin's 10 is below 12.
    return std::nullopt;
}

QStringList scriptReadings(TextScript script) {
    const QStringList languages = languagesOf(script);
    // Returned unjoined, chi_sim first, so that each form gets an engine of its own.
    if (script == TextScript::Han)
        return languages;
    const QString own = languages.join(QLatin1Char('+'));
    if (alsoReadWithEnglish(script))
        return {own, own + QStringLiteral("+eng")};
    return {own};
}

QString screenLatinLanguages() {
    QStringList languages = languagesOf(TextScript::Latin);
    // English and Vietnamese are put back at the ends below, Italian is not:
    // "vie+fra+deu+spa+por+eng".
    for (const QString &moved : {QStringLiteral("ita"), QStringLiteral("eng"), QStringLiteral("vie")})
        languages.removeOne(moved);
    languages.prepend(QStringLiteral("vie"));
    languages.append(QStringLiteral("eng"));
    return languages.join(QLatin1Char('+'));
}

QString screenLatinLanguages(const QStringList &expected) {
    QStringList languages = screenLatinLanguages().split(QLatin1Char('+'));
    // Walked backwards because each prepend goes in front of the last: {"deu", "fra"} gives
    // "deu+fra+vie+spa+por+eng". An expected "ita" is added, though the base list lacks it.
    for (auto language = expected.rbegin(); language != expected.rend(); ++language) {
        if (*language != QLatin1String("eng") && scriptOfLanguage(*language) == TextScript::Latin) {
            languages.removeOne(*language);
            languages.prepend(*language);
        }
    }
    return languages.join(QLatin1Char('+'));
}

QStringList tesseractLanguagesOfTags(const QStringList &tags) {
    QStringList languages;
    for (const QString &tag : tags) {
        for (const ExtractionLanguage &language : kExtractionLanguages) {
            if (tag == QLatin1String(language.tag))
                languages.append(QLatin1String(language.tesseractLanguage));
        }
    }
    return languages;
}

QString vietnameseFirstLatinLanguages() {
    QStringList languages = languagesOf(TextScript::Latin);
    languages.removeOne(QStringLiteral("vie"));
    languages.prepend(QStringLiteral("vie"));
    return languages.join(QLatin1Char('+'));
}

// The order matters to MultilingualReader: the first model finds the layout, and equally confident
// readings keep this order.
QStringList scriptProbeLanguages() {
    return {QStringLiteral("vie"), QStringLiteral("rus"), QStringLiteral("chi_tra"), QStringLiteral("chi_sim"),
            QStringLiteral("jpn"), QStringLiteral("kor"), QStringLiteral("tha"), QStringLiteral("ara"),
            QStringLiteral("ukr")};
}

QStringList extractionLanguages() {
    QStringList languages;
    for (const ExtractionLanguage &language : kExtractionLanguages)
        languages.append(QLatin1String(language.tesseractLanguage));
    return languages;
}

QStringList languagesOfTheSameScript(const QString &tesseractLanguage) {
    const std::optional<TextScript> script = scriptOfLanguage(tesseractLanguage);
    // An unknown name comes back alone, so the result is never empty.
    return script ? languagesOf(*script) : QStringList{tesseractLanguage};
}

std::optional<TextScript> scriptOfLanguages(const QString &tesseractLanguages) {
    return scriptOfLanguage(tesseractLanguages.section(QLatin1Char('+'), 0, 0));
}

std::optional<QString> withEnglish(const QString &tesseractLanguage) {
    // An unknown name or a list counts as Latin here and gives nothing, so callers pass a single
    // language.
    if (alsoReadWithEnglish(scriptOfLanguage(tesseractLanguage).value_or(TextScript::Latin)))
        return tesseractLanguage + QStringLiteral("+eng");
    return std::nullopt;
}

}  // namespace inklift
