#pragma once

#include "platform/OcrEngine.h"
#include "reading/ExtractionLanguages.h"
#include "reading/RecognisedLines.h"
#include "reading/TextEngine.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace inklift {

// A reading of an image in the languages of its script.
struct LanguageReading {
    QString languages;           // the Tesseract languages that read it ("rus+ukr")
    QList<RecognisedLine> lines;  // in the engine's reading order, boxes in the image's pixels
    int confidence = -1;         // mean word confidence, 0..100
    QList<LineWords> words;      // the words of each of the lines
};

// Reads text in any of the 15 extraction languages; image extraction reads whole images with it,
// and a capture the lines that English does not read well. Tesseract loads a model in a time that
// grows with the model, and an engine with several models loads them one after the other; so the
// reader finds the language with engines of one model each, which read side by side, each on a
// thread of its own. For an image (inverted where its edges are dark), the engines of all 15
// languages load at once and each reads the start of the first lines; the most confident languages
// of the two likeliest scripts (and those of Cyrillic, Korean, Thai and Arabic with English, for
// the Latin words in such text, those of a script whose words they misread, see
// holdsWordsOfAnotherScript, Cyrillic where a Latin reading leads with Cyrillic look-alikes, see
// hasCyrillicShape, and the Latin language whose dictionary knows the most of the words read) read
// the whole image, and the most confident reading wins (see chooseWinner), with the words that
// English (for English text, the next Latin language) reads more surely in Latin and Cyrillic text
// (see takeSurerWords), in Latin text the accents that all the other readings find on its words,
// the Latin words that readings with English find surely in Korean, Thai and Arabic text, English's
// own over the Latin words the Chinese and Japanese models misread (see takeLatinWords), and in
// Cyrillic text the Cyrillic letters over the Latin look-alikes a reading with English brings (see
// takeCyrillicOverLookAlikes); a poor one lets the other languages read the image too. Models of
// one script read together mix its languages word by word, so the single models also read better.
// For a screen line, the script finder's models (one per script, loaded one after the other) tell
// the script by their most confident reading, and that script's engines read it (see
// scriptReadings). The engines load on first use and stay until `releaseEngines`; of the engines
// with several models, at most three.
class MultilingualReader {
public:
    explicit MultilingualReader(std::shared_ptr<OcrBackend> backend);
    ~MultilingualReader();

    // How far the search for the language goes.
    enum Fallback {
        AllLanguagesWhenUnsure,  // any of the 15 languages, all of them when the likeliest read poorly
        ScriptOnly,              // the script finder's script only: no reading without a script
    };
    // What the caller knows of the image's layout.
    enum class ImageLayout {
        Unknown,  // layout analysis finds the blocks and lines
        OneLine,  // one text line with a margin around it (a prepared piece of a capture): layout
                  // analysis would cut the marks above Thai and Korean letters into lines of their own
    };
    // Thread-safe; one image at a time. Nothing when the image has no text line (or, ScriptOnly,
    // when no script leads). `expectedLanguages` (the languages the user reads, say) read first, and
    // a sure reading in them skips the script finder; ScriptOnly also stops at the first sure
    // reading of the script.
    std::variant<std::optional<LanguageReading>, RecognitionError> read(const QImage &image, Fallback fallback,
                                                                        const QString &expectedLanguages = {},
                                                                        ImageLayout layout = ImageLayout::Unknown);
    // The screen image read in the languages of a script known beforehand; no script finder. A
    // Latin line is read with the Latin languages, the one whose dictionary knows the most of its
    // words first (see readLatinText); a sure reading by `preferredLanguages` (the Latin languages
    // the user reads) is taken at once.
    std::variant<std::optional<LanguageReading>, RecognitionError> read(const QImage &image, TextScript script,
                                                                        ImageLayout layout = ImageLayout::Unknown,
                                                                        const QString &preferredLanguages = {});
    // The languages the text is expected in (Tesseract languages, most wanted first): they are
    // always among the candidates that read a whole image, and a screen line known to be Latin is
    // read with the expected Latin languages first.
    void expectLanguages(const QStringList &tesseractLanguages);
    // Unloads the engines with several models beyond the three used last (those of one model each
    // stay until releaseEngines). A read in any language does so itself; the lines of a screen
    // image are read one after the other, and their engines stay until the caller calls this once
    // they are all read: a page whose lines need more engines than are kept loads none of them
    // again for each line.
    void unloadUnusedEngines();
    // Unloads every engine; the next image loads what it needs again. False when none was loaded.
    bool releaseEngines();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace inklift
