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

// The Tesseract languages ("vie+eng+...") that read text of the script, best first. Text of another
// script than Latin gets English as well, since Latin words inside it are common and the models
// of those scripts misread them.
QString tesseractLanguagesFor(TextScript script, bool vietnameseFirst);
// All 15, in the settings' order.
QString allTesseractLanguages();

}  // namespace inklift
