#pragma once

#include "core/KeyboardShortcut.h"
#include "platform/KeyValueStore.h"

#include <QObject>
#include <QStringList>

#include <cstdint>

namespace inklift {

// "Line breaks": the delivered text keeps the screen's line breaks, or joins the lines of each
// paragraph with a space.
enum class LineBreaks { AsOnScreen, JoinParagraphLines };

// The user's preferences, restored from the key-value store at creation and written back on
// every assignment (after observers have been notified). Nothing is validated or clamped.
class SettingsManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool playSoundEffects READ playSoundEffects WRITE setPlaySoundEffects NOTIFY playSoundEffectsChanged)
    Q_PROPERTY(QString successSound READ successSound WRITE setSuccessSound NOTIFY successSoundChanged)
    Q_PROPERTY(bool autoCopyToClipboard READ autoCopyToClipboard WRITE setAutoCopyToClipboard NOTIFY autoCopyToClipboardChanged)
    Q_PROPERTY(qint64 historyLimit READ historyLimit WRITE setHistoryLimit NOTIFY historyLimitChanged)
    Q_PROPERTY(bool showCaptureNotification READ showCaptureNotification WRITE setShowCaptureNotification NOTIFY showCaptureNotificationChanged)
    Q_PROPERTY(QStringList recognitionLanguages READ recognitionLanguages WRITE setRecognitionLanguages NOTIFY recognitionLanguagesChanged)
    Q_PROPERTY(bool readCodes READ readCodes WRITE setReadCodes NOTIFY readCodesChanged)
    Q_PROPERTY(inklift::LineBreaks lineBreaks READ lineBreaks WRITE setLineBreaks NOTIFY lineBreaksChanged)
    Q_PROPERTY(inklift::KeyboardShortcut captureShortcut READ captureShortcut WRITE setCaptureShortcut NOTIFY captureShortcutChanged)
    Q_PROPERTY(QString saveFailure READ saveFailure NOTIFY saveFailureChanged)

public:
    explicit SettingsManager(KeyValueStore &store, QObject *parent = nullptr);

    // The 14 selectable feedback sound names, in the order the settings window lists them.
    static const QStringList &availableSounds();

    bool playSoundEffects() const { return m_playSoundEffects; }
    QString successSound() const { return m_successSound; }
    bool autoCopyToClipboard() const { return m_autoCopyToClipboard; }
    std::int64_t historyLimit() const { return m_historyLimit; }
    KeyboardShortcut captureShortcut() const { return m_captureShortcut; }
    // "Show a notification after capture" (and after an extraction).
    bool showCaptureNotification() const { return m_showCaptureNotification; }
    // The languages the user chose to read, as tags, most wanted first; empty for "Automatic".
    QStringList recognitionLanguages() const { return m_recognitionLanguages; }
    // "Read QR codes and barcodes": captures and extractions deliver the payloads of the codes in
    // the image before its text.
    bool readCodes() const { return m_readCodes; }
    // Stored as "asOnScreen" (the default, also for a value of another kind) or "joinParagraphLines".
    LineBreaks lineBreaks() const { return m_lineBreaks; }
    // For example "Super+Shift+C" (`shortcutDisplayText`).
    QString shortcutDisplayString() const;

    void setPlaySoundEffects(bool value);
    void setSuccessSound(const QString &value);
    void setAutoCopyToClipboard(bool value);
    void setHistoryLimit(std::int64_t value);
    void setCaptureShortcut(const KeyboardShortcut &value);
    void setShowCaptureNotification(bool value);
    void setRecognitionLanguages(const QStringList &tags);
    void setReadCodes(bool value);
    void setLineBreaks(LineBreaks value);

    // Why the last change could not be saved (it then holds for this run only), or empty once a
    // change has been saved.
    QString saveFailure() const { return m_saveFailure; }

    // The store the preferences live in; the update checker keeps its check date there too.
    KeyValueStore &store() { return m_store; }

signals:
    void playSoundEffectsChanged();
    void successSoundChanged();
    void autoCopyToClipboardChanged();
    void historyLimitChanged();
    void captureShortcutChanged();
    void showCaptureNotificationChanged();
    void recognitionLanguagesChanged();
    void readCodesChanged();
    void lineBreaksChanged();
    void saveFailureChanged();

private:
    void saveShortcut();
    void save(const QString &key, const QString &value);

    KeyValueStore &m_store;
    bool m_playSoundEffects;
    QString m_successSound;
    bool m_autoCopyToClipboard;
    std::int64_t m_historyLimit;
    KeyboardShortcut m_captureShortcut;
    bool m_showCaptureNotification;
    QStringList m_recognitionLanguages;
    bool m_readCodes;
    LineBreaks m_lineBreaks;
    QString m_saveFailure;
};

}  // namespace inklift
