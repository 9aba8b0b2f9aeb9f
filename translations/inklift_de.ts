<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>inklift::AutostartManager</name>
    <message>
        <source>Could not write the autostart entry: %1</source>
        <translation>Der Autostart-Eintrag konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>Could not remove the autostart entry: %1</source>
        <translation>Der Autostart-Eintrag konnte nicht entfernt werden: %1</translation>
    </message>
</context>
<context>
    <name>inklift::CapturedTextWindow</name>
    <message>
        <source>Use the tray icon to capture text</source>
        <translation>Erfassen Sie Text über das Symbol im Systembereich</translation>
    </message>
    <message>
        <source>Use the tray icon or press %1 to capture text</source>
        <translation>Erfassen Sie Text über das Symbol im Systembereich oder mit %1</translation>
    </message>
    <message>
        <source>No text captured yet</source>
        <translation>Noch kein Text erfasst</translation>
    </message>
    <message>
        <source>Captured Text</source>
        <translation>Erfasster Text</translation>
    </message>
    <message>
        <source>Copy All</source>
        <translation>Alles kopieren</translation>
    </message>
    <message>
        <source>Copy All (%1)</source>
        <translation>Alles kopieren (%1)</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Empties the current text.</extracomment>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Capture History</source>
        <translation>Erfassungsverlauf</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>No capture history</source>
        <translation>Kein Erfassungsverlauf</translation>
    </message>
    <message>
        <source>Your captured text will appear here</source>
        <translation>Hier erscheint Ihr erfasster Text</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Load</source>
        <extracomment>Makes the history entry the current text again.</extracomment>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Current</source>
        <extracomment>The header&apos;s toggle names the panel it goes to: the current text, or the history.</extracomment>
        <translation>Aktuell</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Show Current Text</source>
        <translation>Aktuellen Text anzeigen</translation>
    </message>
    <message>
        <source>Show History</source>
        <translation>Verlauf anzeigen</translation>
    </message>
    <message numerus="yes">
        <source>%n characters</source>
        <translation>
            <numerusform>%n Zeichen</numerusform>
            <numerusform>%n Zeichen</numerusform>
        </translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>Set a capture shortcut in Settings to capture text</source>
        <translation>Legen Sie in den Einstellungen eine Tastenkombination zum Erfassen von Text fest</translation>
    </message>
    <message>
        <source>Press %1 to capture text</source>
        <translation>Drücken Sie %1, um Text zu erfassen</translation>
    </message>
    <message>
        <source>Keep line breaks</source>
        <translation>Zeilenumbrüche behalten</translation>
    </message>
    <message>
        <source>Join lines</source>
        <translation>Zeilen verbinden</translation>
    </message>
</context>
<context>
    <name>inklift::Clipboard</name>
    <message>
        <source>The clipboard holds no image.</source>
        <translation>Die Zwischenablage enthält kein Bild.</translation>
    </message>
    <message>
        <source>The clipboard image is larger than %1 MiB.</source>
        <translation>Das Bild in der Zwischenablage ist größer als %1 MiB.</translation>
    </message>
    <message>
        <source>The clipboard could not be read: there is no connection to the X server.</source>
        <translation>Die Zwischenablage konnte nicht gelesen werden: Es besteht keine Verbindung zum X-Server.</translation>
    </message>
    <message>
        <source>The program that holds the clipboard stopped sending its image.</source>
        <translation>Das Programm, dem die Zwischenablage gehört, hat aufgehört, sein Bild zu senden.</translation>
    </message>
    <message>
        <source>The program that holds the clipboard did not answer.</source>
        <translation>Das Programm, dem die Zwischenablage gehört, hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>The program that holds the clipboard took more than %1 s to send its image.</source>
        <translation>Das Programm, dem die Zwischenablage gehört, hat mehr als %1 s gebraucht, um sein Bild zu senden.</translation>
    </message>
    <message>
        <source>The clipboard could not be read: the connection to the X server was lost.</source>
        <translation>Die Zwischenablage konnte nicht gelesen werden: Die Verbindung zum X-Server ist abgebrochen.</translation>
    </message>
    <message>
        <source>The clipboard could not be read: the X server refused the transfer.</source>
        <translation>Die Zwischenablage konnte nicht gelesen werden: Der X-Server hat die Übertragung abgelehnt.</translation>
    </message>
</context>
<context>
    <name>inklift::ImageExtraction</name>
    <message>
        <source>No text was found in the image.</source>
        <translation>Im Bild wurde kein Text gefunden.</translation>
    </message>
    <message>
        <source>The clipboard image could not be read.</source>
        <translation>Das Bild in der Zwischenablage konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Images (%1)</source>
        <extracomment>The name of the file chooser&apos;s filter of every image type. Keep &quot;(%1)&quot; in plain parentheses: the chooser reads the file patterns from them.</extracomment>
        <translation>Bilder (%1)</translation>
    </message>
    <message>
        <source>The file could not be read as an image.</source>
        <translation>Die Datei konnte nicht als Bild gelesen werden.</translation>
    </message>
    <message>
        <source>Extract from Image</source>
        <extracomment>The title of the file chooser of &quot;Extract from Image...&quot;.</extracomment>
        <translation>Aus Bild extrahieren</translation>
    </message>
    <message>
        <source>Images</source>
        <extracomment>The name of the file chooser&apos;s filter of every image type.</extracomment>
        <translation>Bilder</translation>
    </message>
</context>
<context>
    <name>inklift::InkliftApp</name>
    <message>
        <source>Inklift - Captured Text</source>
        <translation>Inklift - Erfasster Text</translation>
    </message>
    <message>
        <source>Inklift - Settings</source>
        <translation>Inklift - Einstellungen</translation>
    </message>
    <message>
        <source> Press %1 to capture text.</source>
        <extracomment>Goes in place of %1 of the notice without a tray, after its first sentence: keep the space before it where sentences are spaced apart.</extracomment>
        <translation> Drücken Sie %1, um Text zu erfassen.</translation>
    </message>
    <message>
        <source>No system tray is running, so Inklift has no icon yet; it appears as soon as a tray starts.%1 Starting Inklift again brings this window back.</source>
        <translation>Es läuft kein Systembereich, daher hat Inklift noch kein Symbol; es erscheint, sobald einer startet.%1 Wenn Sie Inklift erneut starten, kommt dieses Fenster wieder nach vorn.</translation>
    </message>
</context>
<context>
    <name>inklift::ManualShortcutBinding</name>
    <message>
        <source>add this line to ~/.config/sway/config and reload sway</source>
        <translation>fügen Sie diese Zeile in ~/.config/sway/config ein und laden Sie sway neu</translation>
    </message>
    <message>
        <source>add a custom shortcut in Settings → Keyboard → View and Customize Shortcuts → Custom Shortcuts with this command</source>
        <translation>fügen Sie unter Einstellungen → Tastatur → Tastenkombinationen anzeigen und anpassen → Eigene Tastenkombinationen eine mit diesem Befehl hinzu</translation>
    </message>
    <message>
        <source>add one in System Settings → Shortcuts → Add New → Command or Script with this command</source>
        <translation>fügen Sie unter Systemeinstellungen → Kurzbefehle → Neu hinzufügen → Befehl oder Skript einen mit diesem Befehl hinzu</translation>
    </message>
    <message>
        <source>bind a key to this command in the desktop&apos;s keyboard settings</source>
        <translation>legen Sie in den Tastatureinstellungen der Arbeitsumgebung eine Taste für diesen Befehl fest</translation>
    </message>
</context>
<context>
    <name>inklift::NotificationManager</name>
    <message>
        <source>Text copied to the clipboard</source>
        <translation>Text in die Zwischenablage kopiert</translation>
    </message>
    <message>
        <source>Text captured</source>
        <translation>Text erfasst</translation>
    </message>
    <message>
        <source>No text read</source>
        <translation>Kein Text gelesen</translation>
    </message>
    <message>
        <source>%1 is already taken by another program. Choose another one in Inklift&apos;s Settings.</source>
        <translation>%1 ist bereits von einem anderen Programm belegt. Wählen Sie in den Einstellungen von Inklift eine andere Tastenkombination.</translation>
    </message>
    <message>
        <source>%1 is not a key this keyboard can use as a shortcut. Choose another one in Inklift&apos;s Settings.</source>
        <translation>%1 ist auf dieser Tastatur als Tastenkombination nicht verwendbar. Wählen Sie in den Einstellungen von Inklift eine andere.</translation>
    </message>
    <message>
        <source>The capture shortcut does not work</source>
        <translation>Die Tastenkombination zum Erfassen funktioniert nicht</translation>
    </message>
    <message>
        <source>Text not copied: the clipboard changed meanwhile</source>
        <translation>Text nicht kopiert: Die Zwischenablage hat sich inzwischen geändert</translation>
    </message>
</context>
<context>
    <name>inklift::PortalHotKeyBackend</name>
    <message>
        <source>Capture Text</source>
        <translation>Text erfassen</translation>
    </message>
</context>
<context>
    <name>inklift::ReadingIndicator</name>
    <message>
        <source>Inklift - Reading text…</source>
        <translation>Inklift - Text wird gelesen …</translation>
    </message>
</context>
<context>
    <name>inklift::ScreenCaptureManager</name>
    <message>
        <source>No display was found.</source>
        <translation>Es wurde kein Bildschirm gefunden.</translation>
    </message>
    <message>
        <source>The screen could not be captured: %1</source>
        <translation>Der Bildschirm konnte nicht aufgenommen werden: %1</translation>
    </message>
    <message>
        <source>Text recognition failed: %1</source>
        <translation>Die Texterkennung ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>No text was found in the selected area.</source>
        <translation>Im ausgewählten Bereich wurde kein Text gefunden.</translation>
    </message>
    <message>
        <source>The screen changed since the last capture; select the area again.</source>
        <translation>Der Bildschirm hat sich seit der letzten Erfassung geändert; wählen Sie den Bereich erneut aus.</translation>
    </message>
</context>
<context>
    <name>inklift::ScreenSelectionView</name>
    <message>
        <source>Inklift Capture</source>
        <translation>Inklift-Erfassung</translation>
    </message>
    <message>
        <source>Click and drag to select text area</source>
        <translation>Klicken und ziehen Sie, um den Textbereich auszuwählen</translation>
    </message>
    <message>
        <source>Press Esc or right-click to cancel</source>
        <translation>Zum Abbrechen Esc drücken oder rechts klicken</translation>
    </message>
</context>
<context>
    <name>inklift::SettingsWindow</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkombinationen</translation>
    </message>
    <message>
        <source>Click the shortcut field and press your desired key combination</source>
        <translation>Klicken Sie auf das Feld der Tastenkombination und drücken Sie die gewünschten Tasten</translation>
    </message>
    <message>
        <source>Capture Settings</source>
        <translation>Erfassung</translation>
    </message>
    <message>
        <source>Play sound effects</source>
        <translation>Klangeffekte abspielen</translation>
    </message>
    <message>
        <source>Automatically copy to clipboard</source>
        <translation>Automatisch in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Show a notification after capture</source>
        <translation>Nach dem Erfassen eine Benachrichtigung anzeigen</translation>
    </message>
    <message>
        <source>This desktop has no notification service</source>
        <translation>Diese Arbeitsumgebung hat keinen Benachrichtigungsdienst</translation>
    </message>
    <message>
        <source>History limit:</source>
        <translation>Einträge im Verlauf:</translation>
    </message>
    <message>
        <source>History limit</source>
        <translation>Einträge im Verlauf</translation>
    </message>
    <message>
        <source>Sound Settings</source>
        <translation>Klang</translation>
    </message>
    <message>
        <source>Success sound:</source>
        <translation>Erfolgsklang:</translation>
    </message>
    <message>
        <source>Success sound</source>
        <translation>Erfolgsklang</translation>
    </message>
    <message>
        <source>Play Sound</source>
        <translation>Klang abspielen</translation>
    </message>
    <message>
        <source>Startup</source>
        <extracomment>The section of what happens when the user logs in.</extracomment>
        <translation>Start</translation>
    </message>
    <message>
        <source>Start Inklift at login</source>
        <translation>Inklift bei der Anmeldung starten</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Aktualisierungen</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <source>Required</source>
        <extracomment>A badge beside the title of an update that must be installed.</extracomment>
        <translation>Erforderlich</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Aktualisierung herunterladen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Update Available: %1</source>
        <translation>Aktualisierung verfügbar: %1</translation>
    </message>
    <message>
        <source>Changes could not be saved (%1); they hold until Inklift quits.</source>
        <translation>Änderungen konnten nicht gespeichert werden (%1); sie gelten, bis Inklift beendet wird.</translation>
    </message>
    <message>
        <source>Read QR codes and barcodes</source>
        <translation>QR-Codes und Strichcodes lesen</translation>
    </message>
    <message>
        <source>Line breaks:</source>
        <translation>Zeilenumbrüche:</translation>
    </message>
    <message>
        <source>Line breaks</source>
        <translation>Zeilenumbrüche</translation>
    </message>
    <message>
        <source>As on screen</source>
        <translation>Wie auf dem Bildschirm</translation>
    </message>
    <message>
        <source>Join the lines of a paragraph</source>
        <translation>Zeilen eines Absatzes verbinden</translation>
    </message>
    <message>
        <source>Recognition languages:</source>
        <translation>Erkennungssprachen:</translation>
    </message>
    <message>
        <source>Recognition languages</source>
        <translation>Erkennungssprachen</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>The desktop&apos;s languages and English, and other scripts the image clearly shows</source>
        <translation>Die Sprachen der Arbeitsumgebung und Englisch, dazu andere Schriften, die das Bild deutlich zeigt</translation>
    </message>
    <message>
        <source>Automatic (%1)</source>
        <translation>Automatisch (%1)</translation>
    </message>
</context>
<context>
    <name>inklift::ShortcutRecorderRow</name>
    <message>
        <source>Taken by another program — press another combination</source>
        <translation>Von einem anderen Programm belegt – drücken Sie eine andere Tastenkombination</translation>
    </message>
    <message>
        <source>Not a key this keyboard can use as a shortcut — press another combination</source>
        <translation>Diese Taste ist auf dieser Tastatur als Tastenkombination nicht verwendbar – drücken Sie eine andere Tastenkombination</translation>
    </message>
    <message>
        <source>The desktop did not accept the shortcut; it does not start a capture</source>
        <translation>Die Arbeitsumgebung hat die Tastenkombination nicht angenommen; sie startet keine Erfassung</translation>
    </message>
    <message>
        <source>Capture Text:</source>
        <translation>Text erfassen:</translation>
    </message>
    <message>
        <source>Press new shortcut...</source>
        <translation>Neue Tastenkombination drücken …</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>This desktop gives programs no global shortcut. To capture with a key, %1:
%2</source>
        <extracomment>%1 is what to do on this desktop (&quot;add this line to ~/.config/sway/config and reload sway&quot;), %2 the line or command to use.</extracomment>
        <translation>Diese Arbeitsumgebung gibt Programmen keine globalen Tastenkombinationen. Um mit einer Taste zu erfassen, %1:
%2</translation>
    </message>
    <message>
        <source>%1 cannot be a shortcut on this keyboard — press another combination</source>
        <translation>%1 ist auf dieser Tastatur als Tastenkombination nicht verwendbar – drücken Sie eine andere Tastenkombination</translation>
    </message>
</context>
<context>
    <name>inklift::TrayMenu</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Capture Text</source>
        <translation>Text erfassen</translation>
    </message>
    <message>
        <source>Show Captured Text</source>
        <translation>Erfassten Text anzeigen</translation>
    </message>
    <message>
        <source>Extract from Image...</source>
        <translation>Aus Bild extrahieren …</translation>
    </message>
    <message>
        <source>Extract from Clipboard</source>
        <translation>Aus Zwischenablage extrahieren</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Verlauf leeren</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Quit Inklift</source>
        <translation>Inklift beenden</translation>
    </message>
    <message>
        <source>Screen Recording Permissions</source>
        <translation>Berechtigungen für Bildschirmaufnahmen</translation>
    </message>
    <message>
        <source>Accessibility Permissions</source>
        <translation>Berechtigungen für Barrierefreiheit</translation>
    </message>
    <message>
        <source>Recent Captures</source>
        <translation>Zuletzt erfasst</translation>
    </message>
    <message>
        <source>View All (%1)</source>
        <translation>Alle anzeigen (%1)</translation>
    </message>
    <message>
        <source>Capture Same Area</source>
        <translation>Gleichen Bereich erfassen</translation>
    </message>
</context>
<context>
    <name>inklift::UpdateManager</name>
    <message>
        <source>Could not check for updates: %1</source>
        <translation>Nach Aktualisierungen konnte nicht gesucht werden: %1</translation>
    </message>
    <message>
        <source>Could not check for updates: the list of releases could not be read.</source>
        <translation>Nach Aktualisierungen konnte nicht gesucht werden: Die Liste der Versionen konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Could not check for updates: the list of releases holds no valid release.</source>
        <translation>Nach Aktualisierungen konnte nicht gesucht werden: Die Liste der Versionen enthält keine gültige Version.</translation>
    </message>
    <message>
        <source>Inklift %1 is the newest version</source>
        <translation>Inklift %1 ist die neueste Version</translation>
    </message>
    <message>
        <source>Inklift %1 is available</source>
        <translation>Inklift %1 ist verfügbar</translation>
    </message>
</context>
<context>
    <name>inklift::style</name>
    <message>
        <source>Menu (%1)</source>
        <translation>Menü (%1)</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
</context>
</TS>
