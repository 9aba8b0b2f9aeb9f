<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>inklift::CapturedTextWindow</name>
    <message>
        <source>Use the tray icon to capture text</source>
        <translation>Для захвата текста используйте значок в системном лотке</translation>
    </message>
    <message>
        <source>Use the tray icon or press %1 to capture text</source>
        <translation>Для захвата текста используйте значок в системном лотке или нажмите %1</translation>
    </message>
    <message>
        <source>No text captured yet</source>
        <translation>Текст ещё не захвачен</translation>
    </message>
    <message>
        <source>Captured Text</source>
        <translation>Захваченный текст</translation>
    </message>
    <message>
        <source>Copy All</source>
        <translation>Копировать всё</translation>
    </message>
    <message>
        <source>Copy All (%1)</source>
        <translation>Копировать всё (%1)</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Empties the current text.</extracomment>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Capture History</source>
        <translation>История захватов</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Очистить всё</translation>
    </message>
    <message>
        <source>No capture history</source>
        <translation>История захватов пуста</translation>
    </message>
    <message>
        <source>Your captured text will appear here</source>
        <translation>Здесь появится захваченный текст</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Load</source>
        <extracomment>Makes the history entry the current text again.</extracomment>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Current</source>
        <extracomment>The header&apos;s toggle names the panel it goes to: the current text, or the history.</extracomment>
        <translation>Текущий</translation>
    </message>
    <message>
        <source>History</source>
        <translation>История</translation>
    </message>
    <message>
        <source>Show Current Text</source>
        <translation>Показать текущий текст</translation>
    </message>
    <message>
        <source>Show History</source>
        <translation>Показать историю</translation>
    </message>
    <message numerus="yes">
        <source>%n characters</source>
        <translation>
            <numerusform>%n символ</numerusform>
            <numerusform>%n символа</numerusform>
            <numerusform>%n символов</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>inklift::ExtractionBusyIndicator</name>
    <message>
        <source>Inklift - Reading text…</source>
        <translation>Inklift - Чтение текста…</translation>
    </message>
</context>
<context>
    <name>inklift::ImageExtraction</name>
    <message>
        <source>No text was found in the image.</source>
        <translation>На изображении не найден текст.</translation>
    </message>
    <message>
        <source>The clipboard holds no image.</source>
        <translation>В буфере обмена нет изображения.</translation>
    </message>
    <message>
        <source>The clipboard image could not be read.</source>
        <translation>Не удалось прочитать изображение из буфера обмена.</translation>
    </message>
    <message>
        <source>Images (%1)</source>
        <extracomment>The name of the file chooser&apos;s filter of every image type. Keep &quot;(%1)&quot; in plain parentheses: the chooser reads the file patterns from them.</extracomment>
        <translation>Изображения (%1)</translation>
    </message>
    <message>
        <source>The file could not be read as an image.</source>
        <translation>Не удалось прочитать файл как изображение.</translation>
    </message>
</context>
<context>
    <name>inklift::InkliftApp</name>
    <message>
        <source>Inklift - Captured Text</source>
        <translation>Inklift - Захваченный текст</translation>
    </message>
    <message>
        <source>Inklift - Settings</source>
        <translation>Inklift - Настройки</translation>
    </message>
    <message>
        <source> Press %1 to capture text.</source>
        <extracomment>Goes in place of %1 of the notice without a tray, after its first sentence: keep the space before it where sentences are spaced apart.</extracomment>
        <translation> Для захвата текста нажмите %1.</translation>
    </message>
    <message>
        <source>No system tray is running, so Inklift has no icon yet; it appears as soon as a tray starts.%1 Starting Inklift again brings this window back.</source>
        <translation>Системный лоток не запущен, поэтому у Inklift пока нет значка; он появится, как только лоток запустится.%1 Повторный запуск Inklift снова откроет это окно.</translation>
    </message>
</context>
<context>
    <name>inklift::NotificationManager</name>
    <message>
        <source>Text copied to the clipboard</source>
        <translation>Текст скопирован в буфер обмена</translation>
    </message>
    <message>
        <source>Text captured</source>
        <translation>Текст захвачен</translation>
    </message>
    <message>
        <source>No text read</source>
        <translation>Текст не прочитан</translation>
    </message>
    <message>
        <source>%1 is already taken by another program. Choose another one in Inklift&apos;s Settings.</source>
        <translation>Комбинация %1 уже занята другой программой. Выберите другую в настройках Inklift.</translation>
    </message>
    <message>
        <source>%1 is not a key this keyboard can use as a shortcut. Choose another one in Inklift&apos;s Settings.</source>
        <translation>Комбинацию %1 нельзя использовать на этой клавиатуре. Выберите другую в настройках Inklift.</translation>
    </message>
    <message>
        <source>The capture shortcut does not work</source>
        <translation>Комбинация клавиш для захвата не работает</translation>
    </message>
</context>
<context>
    <name>inklift::PortalHotKeyBackend</name>
    <message>
        <source>Capture Text</source>
        <translation>Захватить текст</translation>
    </message>
</context>
<context>
    <name>inklift::ScreenCaptureManager</name>
    <message>
        <source>No display was found.</source>
        <translation>Не найден ни один экран.</translation>
    </message>
    <message>
        <source>The screen could not be captured: %1</source>
        <translation>Не удалось захватить экран: %1</translation>
    </message>
    <message>
        <source>Text recognition failed: %1</source>
        <translation>Не удалось распознать текст: %1</translation>
    </message>
    <message>
        <source>No text was found in the selected area.</source>
        <translation>В выбранной области не найден текст.</translation>
    </message>
</context>
<context>
    <name>inklift::ScreenSelectionView</name>
    <message>
        <source>Inklift Capture</source>
        <translation>Захват Inklift</translation>
    </message>
    <message>
        <source>Click and drag to select text area</source>
        <translation>Нажмите и потяните, чтобы выделить область с текстом</translation>
    </message>
    <message>
        <source>Press ESC or click outside to cancel</source>
        <translation>Для отмены нажмите ESC или щёлкните за пределами области</translation>
    </message>
</context>
<context>
    <name>inklift::SettingsWindow</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Комбинации клавиш</translation>
    </message>
    <message>
        <source>Click the shortcut field and press your desired key combination</source>
        <translation>Щёлкните поле комбинации и нажмите нужное сочетание клавиш</translation>
    </message>
    <message>
        <source>Capture Settings</source>
        <translation>Параметры захвата</translation>
    </message>
    <message>
        <source>Play sound effects</source>
        <translation>Воспроизводить звуковые эффекты</translation>
    </message>
    <message>
        <source>Automatically copy to clipboard</source>
        <translation>Автоматически копировать в буфер обмена</translation>
    </message>
    <message>
        <source>Show a notification after capture</source>
        <translation>Показывать уведомление после захвата</translation>
    </message>
    <message>
        <source>This desktop has no notification service</source>
        <translation>В этой среде рабочего стола нет службы уведомлений</translation>
    </message>
    <message>
        <source>History limit:</source>
        <translation>Размер истории:</translation>
    </message>
    <message>
        <source>History limit</source>
        <translation>Размер истории</translation>
    </message>
    <message>
        <source>Sound Settings</source>
        <translation>Параметры звука</translation>
    </message>
    <message>
        <source>Success sound:</source>
        <translation>Звук успеха:</translation>
    </message>
    <message>
        <source>Success sound</source>
        <translation>Звук успеха</translation>
    </message>
    <message>
        <source>Play Sound</source>
        <translation>Воспроизвести звук</translation>
    </message>
    <message>
        <source>Startup</source>
        <extracomment>The section of what happens when the user logs in.</extracomment>
        <translation>Запуск</translation>
    </message>
    <message>
        <source>Start Inklift at login</source>
        <translation>Запускать Inklift при входе в систему</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Обновления</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Проверить обновления</translation>
    </message>
    <message>
        <source>Required</source>
        <extracomment>A badge beside the title of an update that must be installed.</extracomment>
        <translation>Обязательное</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Загрузить обновление</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Update Available: %1</source>
        <translation>Доступно обновление: %1</translation>
    </message>
</context>
<context>
    <name>inklift::ShortcutRecorderRow</name>
    <message>
        <source>Taken by another program — press another combination</source>
        <translation>Занята другой программой — нажмите другую комбинацию</translation>
    </message>
    <message>
        <source>Not a key this keyboard can use as a shortcut — press another combination</source>
        <translation>Эту клавишу нельзя использовать в комбинации на этой клавиатуре — нажмите другую комбинацию</translation>
    </message>
    <message>
        <source>The desktop did not accept the shortcut; it does not start a capture</source>
        <translation>Среда рабочего стола не приняла комбинацию; захват ею не запускается</translation>
    </message>
    <message>
        <source>Capture Text:</source>
        <translation>Захват текста:</translation>
    </message>
    <message>
        <source>Press new shortcut...</source>
        <translation>Нажмите новую комбинацию…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
</context>
<context>
    <name>inklift::TrayMenu</name>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Capture Text</source>
        <translation>Захватить текст</translation>
    </message>
    <message>
        <source>Show Captured Text</source>
        <translation>Показать захваченный текст</translation>
    </message>
    <message>
        <source>Extract from Image...</source>
        <translation>Извлечь из изображения…</translation>
    </message>
    <message>
        <source>Extract from Clipboard</source>
        <translation>Извлечь из буфера обмена</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Очистить историю</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Quit Inklift</source>
        <translation>Завершить Inklift</translation>
    </message>
    <message>
        <source>Screen Recording Permissions</source>
        <translation>Разрешения на запись экрана</translation>
    </message>
    <message>
        <source>Accessibility Permissions</source>
        <translation>Разрешения специальных возможностей</translation>
    </message>
    <message>
        <source>Recent Captures</source>
        <translation>Последние захваты</translation>
    </message>
    <message>
        <source>View All (%1)</source>
        <translation>Показать все (%1)</translation>
    </message>
</context>
<context>
    <name>inklift::UpdateManager</name>
    <message>
        <source>Could not check for updates: %1</source>
        <translation>Не удалось проверить обновления: %1</translation>
    </message>
    <message>
        <source>Could not check for updates: the list of releases could not be read.</source>
        <translation>Не удалось проверить обновления: не удалось прочитать список выпусков.</translation>
    </message>
    <message>
        <source>Could not check for updates: the list of releases holds no valid release.</source>
        <translation>Не удалось проверить обновления: в списке выпусков нет ни одного допустимого выпуска.</translation>
    </message>
    <message>
        <source>Inklift %1 is the newest version</source>
        <translation>Inklift %1 — самая новая версия</translation>
    </message>
    <message>
        <source>Inklift %1 is available</source>
        <translation>Доступна версия Inklift %1</translation>
    </message>
</context>
<context>
    <name>inklift::style</name>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
</TS>
