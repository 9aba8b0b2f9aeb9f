<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>inklift::AutostartManager</name>
    <message>
        <source>Could not write the autostart entry: %1</source>
        <translation>Impossible d’écrire l’entrée de démarrage automatique&#xa0;: %1</translation>
    </message>
    <message>
        <source>Could not remove the autostart entry: %1</source>
        <translation>Impossible de supprimer l’entrée de démarrage automatique&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>inklift::CapturedTextWindow</name>
    <message>
        <source>Use the tray icon to capture text</source>
        <translation>Utilisez l’icône de la zone de notification pour capturer du texte</translation>
    </message>
    <message>
        <source>Use the tray icon or press %1 to capture text</source>
        <translation>Utilisez l’icône de la zone de notification ou appuyez sur %1 pour capturer du texte</translation>
    </message>
    <message>
        <source>No text captured yet</source>
        <translation>Aucun texte capturé pour l’instant</translation>
    </message>
    <message>
        <source>Captured Text</source>
        <translation>Texte capturé</translation>
    </message>
    <message>
        <source>Copy All</source>
        <translation>Tout copier</translation>
    </message>
    <message>
        <source>Copy All (%1)</source>
        <translation>Tout copier (%1)</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Empties the current text.</extracomment>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Capture History</source>
        <translation>Historique des captures</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Tout effacer</translation>
    </message>
    <message>
        <source>No capture history</source>
        <translation>Aucun historique de captures</translation>
    </message>
    <message>
        <source>Your captured text will appear here</source>
        <translation>Le texte capturé apparaîtra ici</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Load</source>
        <extracomment>Makes the history entry the current text again.</extracomment>
        <translation>Charger</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Current</source>
        <extracomment>The header&apos;s toggle names the panel it goes to: the current text, or the history.</extracomment>
        <translation>Actuel</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>Show Current Text</source>
        <translation>Afficher le texte actuel</translation>
    </message>
    <message>
        <source>Show History</source>
        <translation>Afficher l’historique</translation>
    </message>
    <message numerus="yes">
        <source>%n characters</source>
        <translation>
            <numerusform>%n caractère</numerusform>
            <numerusform>%n caractères</numerusform>
        </translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copié</translation>
    </message>
    <message>
        <source>Set a capture shortcut in Settings to capture text</source>
        <translation>Définissez un raccourci de capture dans les paramètres pour capturer du texte</translation>
    </message>
    <message>
        <source>Press %1 to capture text</source>
        <translation>Appuyez sur %1 pour capturer du texte</translation>
    </message>
    <message>
        <source>Keep line breaks</source>
        <translation>Garder les retours à la ligne</translation>
    </message>
    <message>
        <source>Join lines</source>
        <translation>Joindre les lignes</translation>
    </message>
</context>
<context>
    <name>inklift::Clipboard</name>
    <message>
        <source>The clipboard holds no image.</source>
        <translation>Le presse-papiers ne contient aucune image.</translation>
    </message>
    <message>
        <source>The clipboard image is larger than %1 MiB.</source>
        <translation>L’image du presse-papiers dépasse %1 Mio.</translation>
    </message>
    <message>
        <source>The clipboard could not be read: there is no connection to the X server.</source>
        <translation>Le presse-papiers n’a pas pu être lu&#xa0;: il n’y a pas de connexion au serveur X.</translation>
    </message>
    <message>
        <source>The program that holds the clipboard stopped sending its image.</source>
        <translation>Le programme qui détient le presse-papiers a cessé d’envoyer son image.</translation>
    </message>
    <message>
        <source>The program that holds the clipboard did not answer.</source>
        <translation>Le programme qui détient le presse-papiers n’a pas répondu.</translation>
    </message>
    <message>
        <source>The program that holds the clipboard took more than %1 s to send its image.</source>
        <translation>Le programme qui détient le presse-papiers a mis plus de %1 s à envoyer son image.</translation>
    </message>
    <message>
        <source>The clipboard could not be read: the connection to the X server was lost.</source>
        <translation>Le presse-papiers n’a pas pu être lu&#xa0;: la connexion au serveur X a été perdue.</translation>
    </message>
    <message>
        <source>The clipboard could not be read: the X server refused the transfer.</source>
        <translation>Le presse-papiers n’a pas pu être lu&#xa0;: le serveur X a refusé le transfert.</translation>
    </message>
</context>
<context>
    <name>inklift::ImageExtraction</name>
    <message>
        <source>No text was found in the image.</source>
        <translation>Aucun texte n’a été trouvé dans l’image.</translation>
    </message>
    <message>
        <source>The clipboard image could not be read.</source>
        <translation>L’image du presse-papiers n’a pas pu être lue.</translation>
    </message>
    <message>
        <source>Images (%1)</source>
        <extracomment>The name of the file chooser&apos;s filter of every image type. Keep &quot;(%1)&quot; in plain parentheses: the chooser reads the file patterns from them.</extracomment>
        <translation>Images (%1)</translation>
    </message>
    <message>
        <source>The file could not be read as an image.</source>
        <translation>Le fichier n’a pas pu être lu comme une image.</translation>
    </message>
    <message>
        <source>Extract from Image</source>
        <extracomment>The title of the file chooser of &quot;Extract from Image...&quot;.</extracomment>
        <translation>Extraire d’une image</translation>
    </message>
    <message>
        <source>Images</source>
        <extracomment>The name of the file chooser&apos;s filter of every image type.</extracomment>
        <translation>Images</translation>
    </message>
</context>
<context>
    <name>inklift::InkliftApp</name>
    <message>
        <source>Inklift - Captured Text</source>
        <translation>Inklift - Texte capturé</translation>
    </message>
    <message>
        <source>Inklift - Settings</source>
        <translation>Inklift - Paramètres</translation>
    </message>
    <message>
        <source> Press %1 to capture text.</source>
        <extracomment>Goes in place of %1 of the notice without a tray, after its first sentence: keep the space before it where sentences are spaced apart.</extracomment>
        <translation> Appuyez sur %1 pour capturer du texte.</translation>
    </message>
    <message>
        <source>No system tray is running, so Inklift has no icon yet; it appears as soon as a tray starts.%1 Starting Inklift again brings this window back.</source>
        <translation>Aucune zone de notification n’est active, Inklift n’a donc pas encore d’icône&#xa0;; elle apparaîtra dès qu’une zone de notification démarrera.%1 Relancer Inklift ramène cette fenêtre.</translation>
    </message>
</context>
<context>
    <name>inklift::ManualShortcutBinding</name>
    <message>
        <source>add this line to ~/.config/sway/config and reload sway</source>
        <translation>ajoutez cette ligne à ~/.config/sway/config et rechargez sway</translation>
    </message>
    <message>
        <source>add a custom shortcut in Settings → Keyboard → View and Customize Shortcuts → Custom Shortcuts with this command</source>
        <translation>ajoutez un raccourci personnalisé avec cette commande dans Paramètres → Clavier → Voir et personnaliser les raccourcis → Raccourcis personnalisés</translation>
    </message>
    <message>
        <source>add one in System Settings → Shortcuts → Add New → Command or Script with this command</source>
        <translation>ajoutez-en un avec cette commande dans Configuration du système → Raccourcis → Ajouter → Commande ou script</translation>
    </message>
    <message>
        <source>bind a key to this command in the desktop&apos;s keyboard settings</source>
        <translation>associez une touche à cette commande dans les paramètres de clavier du bureau</translation>
    </message>
</context>
<context>
    <name>inklift::NotificationManager</name>
    <message>
        <source>Text copied to the clipboard</source>
        <translation>Texte copié dans le presse-papiers</translation>
    </message>
    <message>
        <source>Text captured</source>
        <translation>Texte capturé</translation>
    </message>
    <message>
        <source>No text read</source>
        <translation>Aucun texte lu</translation>
    </message>
    <message>
        <source>%1 is already taken by another program. Choose another one in Inklift&apos;s Settings.</source>
        <translation>%1 est déjà utilisé par un autre programme. Choisissez-en un autre dans les paramètres d’Inklift.</translation>
    </message>
    <message>
        <source>%1 is not a key this keyboard can use as a shortcut. Choose another one in Inklift&apos;s Settings.</source>
        <translation>%1 ne peut pas servir de raccourci sur ce clavier. Choisissez-en un autre dans les paramètres d’Inklift.</translation>
    </message>
    <message>
        <source>The capture shortcut does not work</source>
        <translation>Le raccourci de capture ne fonctionne pas</translation>
    </message>
    <message>
        <source>Text not copied: the clipboard changed meanwhile</source>
        <translation>Texte non copié&#xa0;: le presse-papiers a changé entre-temps</translation>
    </message>
</context>
<context>
    <name>inklift::PortalHotKeyBackend</name>
    <message>
        <source>Capture Text</source>
        <translation>Capturer du texte</translation>
    </message>
</context>
<context>
    <name>inklift::ReadingIndicator</name>
    <message>
        <source>Inklift - Reading text…</source>
        <translation>Inklift - Lecture du texte…</translation>
    </message>
</context>
<context>
    <name>inklift::ScreenCaptureManager</name>
    <message>
        <source>No display was found.</source>
        <translation>Aucun écran n’a été trouvé.</translation>
    </message>
    <message>
        <source>The screen could not be captured: %1</source>
        <translation>L’écran n’a pas pu être capturé&#xa0;: %1</translation>
    </message>
    <message>
        <source>Text recognition failed: %1</source>
        <translation>La reconnaissance du texte a échoué&#xa0;: %1</translation>
    </message>
    <message>
        <source>No text was found in the selected area.</source>
        <translation>Aucun texte n’a été trouvé dans la zone sélectionnée.</translation>
    </message>
    <message>
        <source>The screen changed since the last capture; select the area again.</source>
        <translation>L’écran a changé depuis la dernière capture&#xa0;; sélectionnez de nouveau la zone.</translation>
    </message>
</context>
<context>
    <name>inklift::ScreenSelectionView</name>
    <message>
        <source>Inklift Capture</source>
        <translation>Capture Inklift</translation>
    </message>
    <message>
        <source>Click and drag to select text area</source>
        <translation>Cliquez et faites glisser pour sélectionner la zone de texte</translation>
    </message>
    <message>
        <source>Press Esc or right-click to cancel</source>
        <translation>Appuyez sur Esc ou faites un clic droit pour annuler</translation>
    </message>
</context>
<context>
    <name>inklift::SettingsWindow</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Raccourcis clavier</translation>
    </message>
    <message>
        <source>Click the shortcut field and press your desired key combination</source>
        <translation>Cliquez sur le champ du raccourci et appuyez sur la combinaison de touches souhaitée</translation>
    </message>
    <message>
        <source>Capture Settings</source>
        <translation>Paramètres de capture</translation>
    </message>
    <message>
        <source>Play sound effects</source>
        <translation>Jouer les effets sonores</translation>
    </message>
    <message>
        <source>Automatically copy to clipboard</source>
        <translation>Copier automatiquement dans le presse-papiers</translation>
    </message>
    <message>
        <source>Show a notification after capture</source>
        <translation>Afficher une notification après la capture</translation>
    </message>
    <message>
        <source>This desktop has no notification service</source>
        <translation>Ce bureau n’a pas de service de notification</translation>
    </message>
    <message>
        <source>History limit:</source>
        <translation>Taille de l’historique&#xa0;:</translation>
    </message>
    <message>
        <source>History limit</source>
        <translation>Taille de l’historique</translation>
    </message>
    <message>
        <source>Sound Settings</source>
        <translation>Paramètres du son</translation>
    </message>
    <message>
        <source>Success sound:</source>
        <translation>Son de réussite&#xa0;:</translation>
    </message>
    <message>
        <source>Success sound</source>
        <translation>Son de réussite</translation>
    </message>
    <message>
        <source>Play Sound</source>
        <translation>Écouter le son</translation>
    </message>
    <message>
        <source>Startup</source>
        <extracomment>The section of what happens when the user logs in.</extracomment>
        <translation>Démarrage</translation>
    </message>
    <message>
        <source>Start Inklift at login</source>
        <translation>Lancer Inklift à l’ouverture de session</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Mises à jour</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Required</source>
        <extracomment>A badge beside the title of an update that must be installed.</extracomment>
        <translation>Obligatoire</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Télécharger la mise à jour</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Update Available: %1</source>
        <translation>Mise à jour disponible&#xa0;: %1</translation>
    </message>
    <message>
        <source>Changes could not be saved (%1); they hold until Inklift quits.</source>
        <translation>Les modifications n’ont pas pu être enregistrées (%1)&#xa0;; elles valent jusqu’à la fermeture d’Inklift.</translation>
    </message>
    <message>
        <source>Read QR codes and barcodes</source>
        <translation>Lire les codes QR et les codes-barres</translation>
    </message>
    <message>
        <source>Line breaks:</source>
        <translation>Retours à la ligne&#xa0;:</translation>
    </message>
    <message>
        <source>Line breaks</source>
        <translation>Retours à la ligne</translation>
    </message>
    <message>
        <source>As on screen</source>
        <translation>Comme à l’écran</translation>
    </message>
    <message>
        <source>Join the lines of a paragraph</source>
        <translation>Joindre les lignes d’un paragraphe</translation>
    </message>
    <message>
        <source>Recognition languages:</source>
        <translation>Langues de reconnaissance :</translation>
    </message>
    <message>
        <source>Recognition languages</source>
        <translation>Langues de reconnaissance</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>The desktop&apos;s languages and English, and other scripts the image clearly shows</source>
        <translation>Les langues du bureau et l’anglais, ainsi que les autres écritures que l’image montre clairement</translation>
    </message>
    <message>
        <source>Automatic (%1)</source>
        <translation>Automatique (%1)</translation>
    </message>
</context>
<context>
    <name>inklift::ShortcutRecorderRow</name>
    <message>
        <source>Taken by another program — press another combination</source>
        <translation>Utilisé par un autre programme — appuyez sur une autre combinaison</translation>
    </message>
    <message>
        <source>Not a key this keyboard can use as a shortcut — press another combination</source>
        <translation>Cette touche ne peut pas servir de raccourci sur ce clavier — appuyez sur une autre combinaison</translation>
    </message>
    <message>
        <source>The desktop did not accept the shortcut; it does not start a capture</source>
        <translation>Le bureau n’a pas accepté le raccourci&#xa0;; il ne lance pas de capture</translation>
    </message>
    <message>
        <source>Capture Text:</source>
        <translation>Capturer du texte&#xa0;:</translation>
    </message>
    <message>
        <source>Press new shortcut...</source>
        <translation>Appuyez sur le nouveau raccourci…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>This desktop gives programs no global shortcut. To capture with a key, %1:
%2</source>
        <extracomment>%1 is what to do on this desktop (&quot;add this line to ~/.config/sway/config and reload sway&quot;), %2 the line or command to use.</extracomment>
        <translation>Ce bureau ne donne aux programmes aucun raccourci global. Pour capturer avec une touche, %1&#xa0;:
%2</translation>
    </message>
    <message>
        <source>%1 cannot be a shortcut on this keyboard — press another combination</source>
        <translation>%1 ne peut pas servir de raccourci sur ce clavier — appuyez sur une autre combinaison</translation>
    </message>
</context>
<context>
    <name>inklift::TrayMenu</name>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Capture Text</source>
        <translation>Capturer du texte</translation>
    </message>
    <message>
        <source>Show Captured Text</source>
        <translation>Afficher le texte capturé</translation>
    </message>
    <message>
        <source>Extract from Image...</source>
        <translation>Extraire d’une image…</translation>
    </message>
    <message>
        <source>Extract from Clipboard</source>
        <translation>Extraire du presse-papiers</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Effacer l’historique</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Quit Inklift</source>
        <translation>Quitter Inklift</translation>
    </message>
    <message>
        <source>Screen Recording Permissions</source>
        <translation>Autorisations d’enregistrement de l’écran</translation>
    </message>
    <message>
        <source>Accessibility Permissions</source>
        <translation>Autorisations d’accessibilité</translation>
    </message>
    <message>
        <source>Recent Captures</source>
        <translation>Captures récentes</translation>
    </message>
    <message>
        <source>View All (%1)</source>
        <translation>Tout afficher (%1)</translation>
    </message>
    <message>
        <source>Capture Same Area</source>
        <translation>Capturer la même zone</translation>
    </message>
</context>
<context>
    <name>inklift::UpdateManager</name>
    <message>
        <source>Could not check for updates: %1</source>
        <translation>Impossible de rechercher des mises à jour&#xa0;: %1</translation>
    </message>
    <message>
        <source>Could not check for updates: the list of releases could not be read.</source>
        <translation>Impossible de rechercher des mises à jour&#xa0;: la liste des versions n’a pas pu être lue.</translation>
    </message>
    <message>
        <source>Could not check for updates: the list of releases holds no valid release.</source>
        <translation>Impossible de rechercher des mises à jour&#xa0;: la liste des versions ne contient aucune version valide.</translation>
    </message>
    <message>
        <source>Inklift %1 is the newest version</source>
        <translation>Inklift %1 est la version la plus récente</translation>
    </message>
    <message>
        <source>Inklift %1 is available</source>
        <translation>Inklift %1 est disponible</translation>
    </message>
</context>
<context>
    <name>inklift::style</name>
    <message>
        <source>Menu (%1)</source>
        <translation>Menu principal (%1)</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu principal</translation>
    </message>
</context>
</TS>
