<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>inklift::AutostartManager</name>
    <message>
        <source>Could not write the autostart entry: %1</source>
        <translation>No se pudo escribir la entrada de inicio automático: %1</translation>
    </message>
    <message>
        <source>Could not remove the autostart entry: %1</source>
        <translation>No se pudo eliminar la entrada de inicio automático: %1</translation>
    </message>
</context>
<context>
    <name>inklift::CapturedTextWindow</name>
    <message>
        <source>Use the tray icon to capture text</source>
        <translation>Use el icono de la bandeja del sistema para capturar texto</translation>
    </message>
    <message>
        <source>Use the tray icon or press %1 to capture text</source>
        <translation>Use el icono de la bandeja del sistema o pulse %1 para capturar texto</translation>
    </message>
    <message>
        <source>No text captured yet</source>
        <translation>Aún no se ha capturado ningún texto</translation>
    </message>
    <message>
        <source>Captured Text</source>
        <translation>Texto capturado</translation>
    </message>
    <message>
        <source>Copy All</source>
        <translation>Copiar todo</translation>
    </message>
    <message>
        <source>Copy All (%1)</source>
        <translation>Copiar todo (%1)</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Empties the current text.</extracomment>
        <translation>Limpiar</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Capture History</source>
        <translation>Historial de capturas</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Borrar todo</translation>
    </message>
    <message>
        <source>No capture history</source>
        <translation>No hay historial de capturas</translation>
    </message>
    <message>
        <source>Your captured text will appear here</source>
        <translation>El texto capturado aparecerá aquí</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Load</source>
        <extracomment>Makes the history entry the current text again.</extracomment>
        <translation>Cargar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Current</source>
        <extracomment>The header&apos;s toggle names the panel it goes to: the current text, or the history.</extracomment>
        <translation>Actual</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historial</translation>
    </message>
    <message>
        <source>Show Current Text</source>
        <translation>Mostrar el texto actual</translation>
    </message>
    <message>
        <source>Show History</source>
        <translation>Mostrar el historial</translation>
    </message>
    <message numerus="yes">
        <source>%n characters</source>
        <translation>
            <numerusform>%n carácter</numerusform>
            <numerusform>%n caracteres</numerusform>
        </translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copiado</translation>
    </message>
    <message>
        <source>Set a capture shortcut in Settings to capture text</source>
        <translation>Defina un atajo de captura en la configuración para capturar texto</translation>
    </message>
    <message>
        <source>Press %1 to capture text</source>
        <translation>Pulse %1 para capturar texto</translation>
    </message>
    <message>
        <source>Keep line breaks</source>
        <translation>Mantener los saltos de línea</translation>
    </message>
    <message>
        <source>Join lines</source>
        <translation>Unir líneas</translation>
    </message>
</context>
<context>
    <name>inklift::Clipboard</name>
    <message>
        <source>The clipboard holds no image.</source>
        <translation>El portapapeles no contiene ninguna imagen.</translation>
    </message>
    <message>
        <source>The clipboard image is larger than %1 MiB.</source>
        <translation>La imagen del portapapeles ocupa más de %1 MiB.</translation>
    </message>
    <message>
        <source>The clipboard could not be read: there is no connection to the X server.</source>
        <translation>No se pudo leer el portapapeles: no hay conexión con el servidor X.</translation>
    </message>
    <message>
        <source>The program that holds the clipboard stopped sending its image.</source>
        <translation>El programa que tiene el portapapeles dejó de enviar su imagen.</translation>
    </message>
    <message>
        <source>The program that holds the clipboard did not answer.</source>
        <translation>El programa que tiene el portapapeles no respondió.</translation>
    </message>
    <message>
        <source>The program that holds the clipboard took more than %1 s to send its image.</source>
        <translation>El programa que tiene el portapapeles tardó más de %1 s en enviar su imagen.</translation>
    </message>
    <message>
        <source>The clipboard could not be read: the connection to the X server was lost.</source>
        <translation>No se pudo leer el portapapeles: se perdió la conexión con el servidor X.</translation>
    </message>
    <message>
        <source>The clipboard could not be read: the X server refused the transfer.</source>
        <translation>No se pudo leer el portapapeles: el servidor X rechazó la transferencia.</translation>
    </message>
</context>
<context>
    <name>inklift::ImageExtraction</name>
    <message>
        <source>No text was found in the image.</source>
        <translation>No se encontró texto en la imagen.</translation>
    </message>
    <message>
        <source>The clipboard image could not be read.</source>
        <translation>No se pudo leer la imagen del portapapeles.</translation>
    </message>
    <message>
        <source>Images (%1)</source>
        <extracomment>The name of the file chooser&apos;s filter of every image type. Keep &quot;(%1)&quot; in plain parentheses: the chooser reads the file patterns from them.</extracomment>
        <translation>Imágenes (%1)</translation>
    </message>
    <message>
        <source>The file could not be read as an image.</source>
        <translation>No se pudo leer el archivo como imagen.</translation>
    </message>
    <message>
        <source>Extract from Image</source>
        <extracomment>The title of the file chooser of &quot;Extract from Image...&quot;.</extracomment>
        <translation>Extraer de una imagen</translation>
    </message>
    <message>
        <source>Images</source>
        <extracomment>The name of the file chooser&apos;s filter of every image type.</extracomment>
        <translation>Imágenes</translation>
    </message>
</context>
<context>
    <name>inklift::InkliftApp</name>
    <message>
        <source>Inklift - Captured Text</source>
        <translation>Inklift - Texto capturado</translation>
    </message>
    <message>
        <source>Inklift - Settings</source>
        <translation>Inklift - Configuración</translation>
    </message>
    <message>
        <source> Press %1 to capture text.</source>
        <extracomment>Goes in place of %1 of the notice without a tray, after its first sentence: keep the space before it where sentences are spaced apart.</extracomment>
        <translation> Pulse %1 para capturar texto.</translation>
    </message>
    <message>
        <source>No system tray is running, so Inklift has no icon yet; it appears as soon as a tray starts.%1 Starting Inklift again brings this window back.</source>
        <translation>No hay ninguna bandeja del sistema en ejecución, así que Inklift aún no tiene icono; aparecerá en cuanto se inicie una bandeja.%1 Si vuelve a iniciar Inklift, esta ventana volverá a aparecer.</translation>
    </message>
</context>
<context>
    <name>inklift::ManualShortcutBinding</name>
    <message>
        <source>add this line to ~/.config/sway/config and reload sway</source>
        <translation>añada esta línea a ~/.config/sway/config y recargue sway</translation>
    </message>
    <message>
        <source>add a custom shortcut in Settings → Keyboard → View and Customize Shortcuts → Custom Shortcuts with this command</source>
        <translation>añada un atajo personalizado con este comando en Configuración → Teclado → Ver y personalizar atajos → Atajo personalizado</translation>
    </message>
    <message>
        <source>add one in System Settings → Shortcuts → Add New → Command or Script with this command</source>
        <translation>añada uno con esta orden en Preferencias del sistema → Accesos rápidos → Añadir nuevo → Orden o script</translation>
    </message>
    <message>
        <source>bind a key to this command in the desktop&apos;s keyboard settings</source>
        <translation>asigne una tecla a este comando en la configuración del teclado del escritorio</translation>
    </message>
</context>
<context>
    <name>inklift::NotificationManager</name>
    <message>
        <source>Text copied to the clipboard</source>
        <translation>Texto copiado al portapapeles</translation>
    </message>
    <message>
        <source>Text captured</source>
        <translation>Texto capturado</translation>
    </message>
    <message>
        <source>No text read</source>
        <translation>No se leyó ningún texto</translation>
    </message>
    <message>
        <source>%1 is already taken by another program. Choose another one in Inklift&apos;s Settings.</source>
        <translation>Otro programa ya usa %1. Elija otro atajo en la configuración de Inklift.</translation>
    </message>
    <message>
        <source>%1 is not a key this keyboard can use as a shortcut. Choose another one in Inklift&apos;s Settings.</source>
        <translation>Este teclado no puede usar %1 como atajo. Elija otro atajo en la configuración de Inklift.</translation>
    </message>
    <message>
        <source>The capture shortcut does not work</source>
        <translation>El atajo de captura no funciona</translation>
    </message>
    <message>
        <source>Text not copied: the clipboard changed meanwhile</source>
        <translation>Texto no copiado: el portapapeles cambió mientras tanto</translation>
    </message>
</context>
<context>
    <name>inklift::PortalHotKeyBackend</name>
    <message>
        <source>Capture Text</source>
        <translation>Capturar texto</translation>
    </message>
</context>
<context>
    <name>inklift::ReadingIndicator</name>
    <message>
        <source>Inklift - Reading text…</source>
        <translation>Inklift - Leyendo el texto…</translation>
    </message>
</context>
<context>
    <name>inklift::ScreenCaptureManager</name>
    <message>
        <source>No display was found.</source>
        <translation>No se encontró ninguna pantalla.</translation>
    </message>
    <message>
        <source>The screen could not be captured: %1</source>
        <translation>No se pudo capturar la pantalla: %1</translation>
    </message>
    <message>
        <source>Text recognition failed: %1</source>
        <translation>Falló el reconocimiento de texto: %1</translation>
    </message>
    <message>
        <source>No text was found in the selected area.</source>
        <translation>No se encontró texto en el área seleccionada.</translation>
    </message>
    <message>
        <source>The screen changed since the last capture; select the area again.</source>
        <translation>La pantalla cambió desde la última captura; seleccione el área de nuevo.</translation>
    </message>
</context>
<context>
    <name>inklift::ScreenSelectionView</name>
    <message>
        <source>Inklift Capture</source>
        <translation>Captura de Inklift</translation>
    </message>
    <message>
        <source>Click and drag to select text area</source>
        <translation>Haga clic y arrastre para seleccionar el área de texto</translation>
    </message>
    <message>
        <source>Press Esc or right-click to cancel</source>
        <translation>Pulse Esc o haga clic derecho para cancelar</translation>
    </message>
</context>
<context>
    <name>inklift::SettingsWindow</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Atajos de teclado</translation>
    </message>
    <message>
        <source>Click the shortcut field and press your desired key combination</source>
        <translation>Haga clic en el campo del atajo y pulse la combinación de teclas que desee</translation>
    </message>
    <message>
        <source>Capture Settings</source>
        <translation>Configuración de captura</translation>
    </message>
    <message>
        <source>Play sound effects</source>
        <translation>Reproducir efectos de sonido</translation>
    </message>
    <message>
        <source>Automatically copy to clipboard</source>
        <translation>Copiar automáticamente al portapapeles</translation>
    </message>
    <message>
        <source>Show a notification after capture</source>
        <translation>Mostrar una notificación tras la captura</translation>
    </message>
    <message>
        <source>This desktop has no notification service</source>
        <translation>Este escritorio no tiene servicio de notificaciones</translation>
    </message>
    <message>
        <source>History limit:</source>
        <translation>Límite del historial:</translation>
    </message>
    <message>
        <source>History limit</source>
        <translation>Límite del historial</translation>
    </message>
    <message>
        <source>Sound Settings</source>
        <translation>Configuración de sonido</translation>
    </message>
    <message>
        <source>Success sound:</source>
        <translation>Sonido de éxito:</translation>
    </message>
    <message>
        <source>Success sound</source>
        <translation>Sonido de éxito</translation>
    </message>
    <message>
        <source>Play Sound</source>
        <translation>Reproducir sonido</translation>
    </message>
    <message>
        <source>Startup</source>
        <extracomment>The section of what happens when the user logs in.</extracomment>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>Start Inklift at login</source>
        <translation>Iniciar Inklift al iniciar sesión</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Actualizaciones</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>Required</source>
        <extracomment>A badge beside the title of an update that must be installed.</extracomment>
        <translation>Obligatoria</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Descargar la actualización</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>Update Available: %1</source>
        <translation>Actualización disponible: %1</translation>
    </message>
    <message>
        <source>Changes could not be saved (%1); they hold until Inklift quits.</source>
        <translation>No se pudieron guardar los cambios (%1); se mantienen hasta que se cierre Inklift.</translation>
    </message>
    <message>
        <source>Read QR codes and barcodes</source>
        <translation>Leer códigos QR y de barras</translation>
    </message>
    <message>
        <source>Line breaks:</source>
        <translation>Saltos de línea:</translation>
    </message>
    <message>
        <source>Line breaks</source>
        <translation>Saltos de línea</translation>
    </message>
    <message>
        <source>As on screen</source>
        <translation>Como en la pantalla</translation>
    </message>
    <message>
        <source>Join the lines of a paragraph</source>
        <translation>Unir las líneas de un párrafo</translation>
    </message>
    <message>
        <source>Recognition languages:</source>
        <translation>Idiomas de reconocimiento:</translation>
    </message>
    <message>
        <source>Recognition languages</source>
        <translation>Idiomas de reconocimiento</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>The desktop&apos;s languages and English, and other scripts the image clearly shows</source>
        <translation>Los idiomas del escritorio y el inglés, y otras escrituras que la imagen muestre con claridad</translation>
    </message>
    <message>
        <source>Automatic (%1)</source>
        <translation>Automático (%1)</translation>
    </message>
</context>
<context>
    <name>inklift::ShortcutRecorderRow</name>
    <message>
        <source>Taken by another program — press another combination</source>
        <translation>En uso por otro programa — pulse otra combinación</translation>
    </message>
    <message>
        <source>Not a key this keyboard can use as a shortcut — press another combination</source>
        <translation>Este teclado no puede usar esa tecla como atajo — pulse otra combinación</translation>
    </message>
    <message>
        <source>The desktop did not accept the shortcut; it does not start a capture</source>
        <translation>El escritorio no aceptó el atajo; no inicia ninguna captura</translation>
    </message>
    <message>
        <source>Capture Text:</source>
        <translation>Capturar texto:</translation>
    </message>
    <message>
        <source>Press new shortcut...</source>
        <translation>Pulse el nuevo atajo…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>This desktop gives programs no global shortcut. To capture with a key, %1:
%2</source>
        <extracomment>%1 is what to do on this desktop (&quot;add this line to ~/.config/sway/config and reload sway&quot;), %2 the line or command to use.</extracomment>
        <translation>Este escritorio no da atajos globales a los programas. Para capturar con una tecla, %1:
%2</translation>
    </message>
    <message>
        <source>%1 cannot be a shortcut on this keyboard — press another combination</source>
        <translation>%1 no puede ser un atajo en este teclado — pulse otra combinación</translation>
    </message>
</context>
<context>
    <name>inklift::TrayMenu</name>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Capture Text</source>
        <translation>Capturar texto</translation>
    </message>
    <message>
        <source>Show Captured Text</source>
        <translation>Mostrar el texto capturado</translation>
    </message>
    <message>
        <source>Extract from Image...</source>
        <translation>Extraer de una imagen…</translation>
    </message>
    <message>
        <source>Extract from Clipboard</source>
        <translation>Extraer del portapapeles</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Borrar el historial</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Quit Inklift</source>
        <translation>Salir de Inklift</translation>
    </message>
    <message>
        <source>Screen Recording Permissions</source>
        <translation>Permisos de grabación de pantalla</translation>
    </message>
    <message>
        <source>Accessibility Permissions</source>
        <translation>Permisos de accesibilidad</translation>
    </message>
    <message>
        <source>Recent Captures</source>
        <translation>Capturas recientes</translation>
    </message>
    <message>
        <source>View All (%1)</source>
        <translation>Ver todas (%1)</translation>
    </message>
    <message>
        <source>Capture Same Area</source>
        <translation>Capturar la misma área</translation>
    </message>
</context>
<context>
    <name>inklift::UpdateManager</name>
    <message>
        <source>Could not check for updates: %1</source>
        <translation>No se pudo buscar actualizaciones: %1</translation>
    </message>
    <message>
        <source>Could not check for updates: the list of releases could not be read.</source>
        <translation>No se pudo buscar actualizaciones: no se pudo leer la lista de versiones.</translation>
    </message>
    <message>
        <source>Could not check for updates: the list of releases holds no valid release.</source>
        <translation>No se pudo buscar actualizaciones: la lista de versiones no contiene ninguna versión válida.</translation>
    </message>
    <message>
        <source>Inklift %1 is the newest version</source>
        <translation>Inklift %1 es la versión más reciente</translation>
    </message>
    <message>
        <source>Inklift %1 is available</source>
        <translation>Inklift %1 está disponible</translation>
    </message>
</context>
<context>
    <name>inklift::style</name>
    <message>
        <source>Menu (%1)</source>
        <translation>Menú (%1)</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menú</translation>
    </message>
</context>
</TS>
