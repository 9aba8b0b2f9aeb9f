#pragma once

#include <QString>
#include <QStringList>

#include <iterator>
#include <optional>

namespace inklift {

// The writing systems of the extraction languages; each language is read by the engines of its
// script only.
enum class TextScript { Latin, Cyrillic, Han, Japanese, Hangul, Thai, Arabic };

struct ExtractionLanguage {
    const char *tag;                // the language as the extraction settings name it
    const char *tesseractLanguage;  // Debian's tesseract-ocr-* language data
    TextScript script;
};

// In the order of the extraction settings, which is also the order of preference within a script.
inline constexpr ExtractionLanguage kExtractionLanguages[] = {
    {"en-US", "eng", TextScript::Latin},       {"fr-FR", "fra", TextScript::Latin},
    {"it-IT", "ita", TextScript::Latin},       {"de-DE", "deu", TextScript::Latin},
    {"es-ES", "spa", TextScript::Latin},       {"pt-BR", "por", TextScript::Latin},
    {"zh-Hans", "chi_sim", TextScript::Han},   {"zh-Hant", "chi_tra", TextScript::Han},
    {"ko-KR", "kor", TextScript::Hangul},      {"ja-JP", "jpn", TextScript::Japanese},
    {"ru-RU", "rus", TextScript::Cyrillic},    {"uk-UA", "ukr", TextScript::Cyrillic},
    {"th-TH", "tha", TextScript::Thai},        {"vi-VT", "vie", TextScript::Latin},
    {"ar-SA", "ara", TextScript::Arabic},
};
static_assert(std::size(kExtractionLanguages) == 15, "image extraction reads exactly 15 languages");

// How many letters of a text belong to each script, and the script the text is written in.
struct ScriptCount {
    int letters = 0;          // letters of any script
    int latin = 0;
    int vietnameseMarks = 0;  // Latin letters that only Vietnamese uses among the languages
    int counts[7] = {};       // indexed by TextScript
    // The script of the text: a non-Latin script as soon as it holds a quarter of the letters
    // (such text often carries Latin names and terms), else Latin. Nothing when there are no
    // letters or when no script clearly leads.
    std::optional<TextScript> dominantScript() const;
};
ScriptCount countScripts(const QString &text);

// The ways to read text of the script, each a Tesseract language list ("rus+ukr"), best guess
// first; the most confident reading wins. Chinese is read in its two forms apart, since read
// together they mix simplified and traditional characters. Cyrillic, Korean, Thai and Arabic are
// read with and without English as well: Latin words inside such text are common, and those
// models misread them, but English alone misreads short labels.
QStringList scriptReadings(TextScript script);
// The Latin languages without Italian, with Vietnamese first and English last, for screen lines
// known to be Latin that English read badly: on the short lines of a screen the Italian model
// takes German words for Italian ones ("Größe" for "Gròbe") and wins them (the French, Spanish and
// Portuguese models have the Italian letters), English first keeps its own reading of a word
// ("ausgewahlt"), and any other first reads the Vietnamese letters as its own ("Häy dät" for
// "Hãy đặt") and the German model before the Spanish and Portuguese ones reads their accents as
// umlauts ("acciön"); the Vietnamese model has all their letters and reads them as well.
QString screenLatinLanguages();
// The same with the expected Latin languages (Tesseract languages, most wanted first) moved to the
// front: a German desktop's screen reads "Wählen" with German's model before any other.
QString screenLatinLanguages(const QStringList &expected);
// The Tesseract languages of recognition-language tags ("de-DE" -> "deu"), in their order;
// unknown tags are left out.
QStringList tesseractLanguagesOfTags(const QStringList &tags);
// The Latin languages with Vietnamese first, for Latin text with Vietnamese letters.
QString vietnameseFirstLatinLanguages();
// One model of every script (both Chinese forms), Vietnamese for Latin since it has all the
// Latin letters of the others, and Ukrainian besides Russian, whose model reads short Ukrainian
// labels as another script: the engines that find the script of a screen line.
QStringList scriptProbeLanguages();
// The 15 Tesseract languages, each alone, in the settings' order.
QStringList extractionLanguages();
// The languages of the script of the language, itself included, in the settings' order.
QStringList languagesOfTheSameScript(const QString &tesseractLanguage);
// The script of a Tesseract language list: that of its first language (nothing for one of
// another language).
std::optional<TextScript> scriptOfLanguages(const QString &tesseractLanguages);
// The language with English ("ukr+eng"), for the scripts whose models misread the Latin words
// that their text often carries (Cyrillic, Korean, Thai, Arabic); nothing for the others, whose
// models have the Latin letters.
std::optional<QString> withEnglish(const QString &tesseractLanguage);

}  // namespace inklift
