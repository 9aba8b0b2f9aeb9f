<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>inklift::AutostartManager</name>
    <message>
        <source>Could not write the autostart entry: %1</source>
        <translation>Не удалось записать элемент автозапуска: %1</translation>
    </message>
    <message>
        <source>Could not remove the autostart entry: %1</source>
        <translation>Не удалось удалить элемент автозапуска: %1</translation>
    </message>
</context>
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
    <message>
        <source>Copied</source>
        <translation>Скопировано</translation>
    </message>
    <message>
        <source>Set a capture shortcut in Settings to capture text</source>
        <translation>Чтобы захватывать текст, задайте комбинацию клавиш в настройках</translation>
    </message>
    <message>
        <source>Press %1 to capture text</source>
        <translation>Для захвата текста нажмите %1</translation>
    </message>
    <message>
        <source>Keep line breaks</source>
        <translation>Сохранить переносы строк</translation>
    </message>
    <message>
        <source>Join lines</source>
        <translation>Объединить строки</translation>
    </message>
</context>
<context>
    <name>inklift::Clipboard</name>
    <message>
        <source>The clipboard holds no image.</source>
        <translation>В буфере обмена нет изображения.</translation>
    </message>
    <message>
        <source>The clipboard image is larger than %1 MiB.</source>
        <translation>Изображение в буфере обмена больше %1 МиБ.</translation>
    </message>
    <message>
        <source>The clipboard could not be read: there is no connection to the X server.</source>
        <translation>Не удалось прочитать буфер обмена: нет соединения с X-сервером.</translation>
    </message>
    <message>
        <source>The program that holds the clipboard stopped sending its image.</source>
        <translation>Программа, владеющая буфером обмена, перестала передавать изображение.</translation>
    </message>
    <message>
        <source>The program that holds the clipboard did not answer.</source>
        <translation>Программа, владеющая буфером обмена, не ответила.</translation>
    </message>
    <message>
        <source>The program that holds the clipboard took more than %1 s to send its image.</source>
        <translation>Программа, владеющая буфером обмена, передавала изображение дольше %1 с.</translation>
    </message>
    <message>
        <source>The clipboard could not be read: the connection to the X server was lost.</source>
        <translation>Не удалось прочитать буфер обмена: соединение с X-сервером потеряно.</translation>
    </message>
    <message>
        <source>The clipboard could not be read: the X server refused the transfer.</source>
        <translation>Не удалось прочитать буфер обмена: X-сервер отказал в передаче.</translation>
    </message>
</context>
<context>
    <name>inklift::ImageExtraction</name>
    <message>
        <source>No text was found in the image.</source>
        <translation>На изображении не найден текст.</translation>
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
    <message>
        <source>Extract from Image</source>
        <extracomment>The title of the file chooser of &quot;Extract from Image...&quot;.</extracomment>
        <translation>Извлечь из изображения</translation>
    </message>
    <message>
        <source>Images</source>
        <extracomment>The name of the file chooser&apos;s filter of every image type.</extracomment>
        <translation>Изображения</translation>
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
    <name>inklift::ManualShortcutBinding</name>
    <message>
        <source>add this line to ~/.config/sway/config and reload sway</source>
        <translation>добавьте эту строку в ~/.config/sway/config и перезагрузите настройки sway</translation>
    </message>
    <message>
        <source>add a custom shortcut in Settings → Keyboard → View and Customize Shortcuts → Custom Shortcuts with this command</source>
        <translation>добавьте комбинацию клавиш с этой командой в Настройки → Клавиатура → Просмотр и изменение комбинаций клавиш → Дополнительные комбинации клавиш</translation>
    </message>
    <message>
        <source>add one in System Settings → Shortcuts → Add New → Command or Script with this command</source>
        <translation>добавьте её с этой командой в Параметры системы → Комбинации клавиш → Добавить → Команда или сценарий</translation>
    </message>
    <message>
        <source>bind a key to this command in the desktop&apos;s keyboard settings</source>
        <translation>назначьте клавишу этой команде в настройках клавиатуры среды рабочего стола</translation>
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
    <message>
        <source>Text not copied: the clipboard changed meanwhile</source>
        <translation>Текст не скопирован: буфер обмена тем временем изменился</translation>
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
    <name>inklift::ReadingIndicator</name>
    <message>
        <source>Inklift - Reading text…</source>
        <translation>Inklift - Чтение текста…</translation>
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
    <message>
        <source>The screen changed since the last capture; select the area again.</source>
        <translation>Экран изменился после последнего захвата; выделите область заново.</translation>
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
        <source>Press Esc or right-click to cancel</source>
        <translation>Для отмены нажмите Esc или щёлкните правой кнопкой</translation>
    </message>
</context>
<context>
    <name>inklift::SettingsWindow</name>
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
    <message>
        <source>Changes could not be saved (%1); they hold until Inklift quits.</source>
        <translation>Не удалось сохранить изменения (%1); они действуют до завершения Inklift.</translation>
    </message>
    <message>
        <source>Read QR codes and barcodes</source>
        <translation>Распознавать QR-коды и штрихкоды</translation>
    </message>
    <message>
        <source>Line breaks:</source>
        <translation>Переносы строк:</translation>
    </message>
    <message>
        <source>Line breaks</source>
        <translation>Переносы строк</translation>
    </message>
    <message>
        <source>As on screen</source>
        <translation>Как на экране</translation>
    </message>
    <message>
        <source>Join the lines of a paragraph</source>
        <translation>Объединять строки абзаца</translation>
    </message>
    <message>
        <source>Recognition languages:</source>
        <translation>Языки распознавания:</translation>
    </message>
    <message>
        <source>Recognition languages</source>
        <translation>Языки распознавания</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Автоматически</translation>
    </message>
    <message>
        <source>The desktop&apos;s languages and English, and other scripts the image clearly shows</source>
        <translation>Языки рабочего стола и английский, а также другие письменности, явно видные на изображении</translation>
    </message>
    <message>
        <source>Automatic (%1)</source>
        <translation>Автоматически (%1)</translation>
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
    <message>
        <source>This desktop gives programs no global shortcut. To capture with a key, %1:
%2</source>
        <extracomment>%1 is what to do on this desktop (&quot;add this line to ~/.config/sway/config and reload sway&quot;), %2 the line or command to use.</extracomment>
        <translation>Эта среда рабочего стола не даёт программам глобальных комбинаций клавиш. Чтобы захватывать текст клавишей, %1:
%2</translation>
    </message>
    <message>
        <source>%1 cannot be a shortcut on this keyboard — press another combination</source>
        <translation>%1 нельзя использовать как комбинацию на этой клавиатуре — нажмите другую комбинацию</translation>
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
    <message>
        <source>Capture Same Area</source>
        <translation>Захватить ту же область</translation>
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
        <source>Menu (%1)</source>
        <translation>Меню (%1)</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Меню</translation>
    </message>
</context>
</TS>
