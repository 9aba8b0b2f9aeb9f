/*
 * Loads the user's preferences from the key-value store once, at construction, and answers later
 * reads from memory. A setter with something to change replaces the member, tells observers and
 * then writes the value out as text, so a slot that runs at once already reads the new value
 * through the getter. The capture shortcut is spread over two keys, one for its character and one
 * for a bit mask of its modifiers. save() turns the result of its write into a failure text that
 * observers can follow.
 */
#include "settings/SettingsManager.h"

#include "core/Log.h"
#include "core/RecognitionLanguages.h"
#include "core/SelectableSounds.h"
#include "core/Text.h"
#include "settings/SettingsKeys.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace inklift {

using namespace settings;

namespace {

// The known bits of the stored value; the default modifiers when there is none, since a hot key
// without a modifier would take its key from every other program.
ShortcutModifiers modifiersFromBits(std::int64_t bits) {
    ShortcutModifiers modifiers;
    for (ShortcutModifier m : kShortcutModifierOrder) {
        if (bits & static_cast<std::int64_t>(m))
            modifiers |= m;
    }
    return modifiers ? modifiers : KeyboardShortcut::defaultCapture().modifiers;
}

// Absent and unparsable values both read as 0, the number saveShortcut() writes for a shortcut
// without modifiers, so modifiersFromBits() gives the defaults for each of them.
std::int64_t storedModifierBits(const KeyValueStore &store) {
    return parseInt64(store.read(kCaptureShortcutModifiers)).value_or(0);
}

// Not the same test as bits != 0: a stored number can consist of bits that belong to no listed
// modifier, which is the case the constructor logs.
bool namesAModifier(std::int64_t bits) {
    return std::any_of(std::begin(kShortcutModifierOrder), std::end(kShortcutModifierOrder),
                       [bits](ShortcutModifier m) { return bits & static_cast<std::int64_t>(m); });
}

KeyboardShortcut loadShortcut(const KeyValueStore &store) {
    // The store only ever writes one character; anything else falls back to the default key.
    QString key = store.read(kCaptureShortcutKey).value_or(QString());
    if (graphemeCount(key) != 1)
        key = KeyboardShortcut::defaultCapture().key;
    // Key and modifiers fall back separately: a stored key "x" without stored modifiers gives x
    // with the default modifiers, not the whole default shortcut.
    return {key, modifiersFromBits(storedModifierBits(store))};
}

}  // namespace

SettingsManager::SettingsManager(KeyValueStore &store, QObject *parent)
    : QObject(parent),
      m_store(store),
      m_playSoundEffects(parseBool(store.read(kPlaySoundEffects)).value_or(kDefaultPlaySoundEffects)),
      m_successSound(store.read(kSuccessSound).value_or(kDefaultSuccessSound)),
      m_autoCopyToClipboard(parseBool(store.read(kAutoCopyToClipboard)).value_or(kDefaultAutoCopyToClipboard)),
      m_historyLimit(parseInt64(store.read(kHistoryLimit)).value_or(kDefaultHistoryLimit)),
      m_captureShortcut(loadShortcut(store)),
      m_showCaptureNotification(
          parseBool(store.read(kShowCaptureNotification)).value_or(kDefaultShowCaptureNotification)),
      m_recognitionLanguages(parseRecognitionLanguages(store.read(kRecognitionLanguages).value_or(QString()))),
      m_readCodes(parseBool(store.read(kReadCodes)).value_or(kDefaultReadCodes)),
      m_lineBreaks(store.read(kLineBreaks) == kLineBreaksJoinParagraphLines ? LineBreaks::JoinParagraphLines
                                                                             : LineBreaks::AsOnScreen) {
    qRegisterMetaType<KeyboardShortcut>();
    // Queued slots run in the thread an object belongs to, so an instance made elsewhere is handed
    // to the application's thread. Qt refuses to move an object that has a parent, hence the test.
    if (!parent && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    // 0 is the designed mark of the default modifiers; any other value without a known bit is not.
    if (const std::int64_t bits = storedModifierBits(store); bits != 0 && !namesAModifier(bits))
        logLine("⚠️ Stored shortcut modifiers ", bits, " name no modifier key; using ", shortcutDisplayString(),
                " instead");
}

const QStringList &SettingsManager::availableSounds() {
    // Built by the first call and kept until the program ends, so the returned reference stays
    // usable.
    static const QStringList names = [] {
        QStringList list;
        for (const SelectableSound &sound : kSelectableSounds)
            list.append(QString::fromLatin1(sound.name));
        return list;
    }();
    return names;
}

QString SettingsManager::shortcutDisplayString() const { return shortcutDisplayText(m_captureShortcut); }

void SettingsManager::setPlaySoundEffects(bool value) {
    m_playSoundEffects = value;
    emit playSoundEffectsChanged();
    save(kPlaySoundEffects, formatBool(value));
}

void SettingsManager::setSuccessSound(const QString &value) {
    m_successSound = value;
    emit successSoundChanged();
    save(kSuccessSound, value);
}

void SettingsManager::setAutoCopyToClipboard(bool value) {
    m_autoCopyToClipboard = value;
    emit autoCopyToClipboardChanged();
    save(kAutoCopyToClipboard, formatBool(value));
}

void SettingsManager::setHistoryLimit(std::int64_t value) {
    m_historyLimit = value;
    emit historyLimitChanged();
    save(kHistoryLimit, QString::number(value));
}

void SettingsManager::setCaptureShortcut(const KeyboardShortcut &value) {
    m_captureShortcut = value;
    emit captureShortcutChanged();
    saveShortcut();
}

void SettingsManager::setShowCaptureNotification(bool value) {
    m_showCaptureNotification = value;
    emit showCaptureNotificationChanged();
    save(kShowCaptureNotification, formatBool(value));
}

void SettingsManager::setRecognitionLanguages(const QStringList &tags) {
    // The tags go through the same parser as the stored text in the constructor, which makes both
    // lists comparable. A list that comes out equal neither signals nor writes.
    const QStringList known = parseRecognitionLanguages(tags.join(QLatin1Char(',')));
    if (known == m_recognitionLanguages)
        return;
    m_recognitionLanguages = known;
    emit recognitionLanguagesChanged();
    save(kRecognitionLanguages, formatRecognitionLanguages(known));
}

void SettingsManager::save(const QString &key, const QString &value) {
    // A write without a failure becomes the empty string. Only a change is signalled: two writes
    // failing for the same reason signal once, and a successful one after them signals again with
    // an empty text.
    const QString failure = m_store.write(key, value).value_or(QString());
    if (failure == m_saveFailure)
        return;
    m_saveFailure = failure;
    emit saveFailureChanged();
}

void SettingsManager::setReadCodes(bool value) {
    m_readCodes = value;
    emit readCodesChanged();
    m_store.write(kReadCodes, formatBool(value));
}

void SettingsManager::setLineBreaks(LineBreaks value) {
    m_lineBreaks = value;
    emit lineBreaksChanged();
    m_store.write(kLineBreaks,
                  value == LineBreaks::JoinParagraphLines ? kLineBreaksJoinParagraphLines : kLineBreaksAsOnScreen);
}

void SettingsManager::saveShortcut() {
    // The inverse of modifiersFromBits(): two modifiers with the values 2 and 4, say, are stored
    // as 6.
    int bits = 0;
    for (ShortcutModifier m : kShortcutModifierOrder) {
        if (m_captureShortcut.modifiers.testFlag(m))
            bits |= static_cast<int>(m);
    }
    save(kCaptureShortcutKey, m_captureShortcut.key);
    save(kCaptureShortcutModifiers, QString::number(bits));
}

}  // namespace inklift
