<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>inklift::AutostartManager</name>
    <message>
        <source>Could not write the autostart entry: %1</source>
        <translation>无法写入自动启动项：%1</translation>
    </message>
    <message>
        <source>Could not remove the autostart entry: %1</source>
        <translation>无法删除自动启动项：%1</translation>
    </message>
</context>
<context>
    <name>inklift::CapturedTextWindow</name>
    <message>
        <source>Use the tray icon to capture text</source>
        <translation>使用托盘图标捕获文本</translation>
    </message>
    <message>
        <source>Use the tray icon or press %1 to capture text</source>
        <translation>使用托盘图标或按 %1 捕获文本</translation>
    </message>
    <message>
        <source>No text captured yet</source>
        <translation>尚未捕获文本</translation>
    </message>
    <message>
        <source>Captured Text</source>
        <translation>捕获的文本</translation>
    </message>
    <message>
        <source>Copy All</source>
        <translation>全部复制</translation>
    </message>
    <message>
        <source>Copy All (%1)</source>
        <translation>全部复制（%1）</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Empties the current text.</extracomment>
        <translation>清除</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Capture History</source>
        <translation>捕获历史</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>No capture history</source>
        <translation>没有捕获历史</translation>
    </message>
    <message>
        <source>Your captured text will appear here</source>
        <translation>捕获的文本将显示在这里</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Load</source>
        <extracomment>Makes the history entry the current text again.</extracomment>
        <translation>加载</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Current</source>
        <extracomment>The header&apos;s toggle names the panel it goes to: the current text, or the history.</extracomment>
        <translation>当前</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史</translation>
    </message>
    <message>
        <source>Show Current Text</source>
        <translation>显示当前文本</translation>
    </message>
    <message>
        <source>Show History</source>
        <translation>显示历史</translation>
    </message>
    <message numerus="yes">
        <source>%n characters</source>
        <translation>
            <numerusform>%n 个字符</numerusform>
        </translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>已复制</translation>
    </message>
    <message>
        <source>Set a capture shortcut in Settings to capture text</source>
        <translation>请在设置中设定捕获快捷键以捕获文本</translation>
    </message>
    <message>
        <source>Press %1 to capture text</source>
        <translation>按 %1 捕获文本</translation>
    </message>
    <message>
        <source>Keep line breaks</source>
        <translation>保留换行</translation>
    </message>
    <message>
        <source>Join lines</source>
        <translation>合并行</translation>
    </message>
</context>
<context>
    <name>inklift::Clipboard</name>
    <message>
        <source>The clipboard holds no image.</source>
        <translation>剪贴板中没有图像。</translation>
    </message>
    <message>
        <source>The clipboard image is larger than %1 MiB.</source>
        <translation>剪贴板中的图像大于 %1 MiB。</translation>
    </message>
    <message>
        <source>The clipboard could not be read: there is no connection to the X server.</source>
        <translation>无法读取剪贴板：没有与 X 服务器的连接。</translation>
    </message>
    <message>
        <source>The program that holds the clipboard stopped sending its image.</source>
        <translation>持有剪贴板的程序停止了发送图像。</translation>
    </message>
    <message>
        <source>The program that holds the clipboard did not answer.</source>
        <translation>持有剪贴板的程序没有响应。</translation>
    </message>
    <message>
        <source>The program that holds the clipboard took more than %1 s to send its image.</source>
        <translation>持有剪贴板的程序发送图像用了超过 %1 秒。</translation>
    </message>
    <message>
        <source>The clipboard could not be read: the connection to the X server was lost.</source>
        <translation>无法读取剪贴板：与 X 服务器的连接已断开。</translation>
    </message>
    <message>
        <source>The clipboard could not be read: the X server refused the transfer.</source>
        <translation>无法读取剪贴板：X 服务器拒绝了传输。</translation>
    </message>
</context>
<context>
    <name>inklift::ImageExtraction</name>
    <message>
        <source>No text was found in the image.</source>
        <translation>图像中未找到文本。</translation>
    </message>
    <message>
        <source>The clipboard image could not be read.</source>
        <translation>无法读取剪贴板中的图像。</translation>
    </message>
    <message>
        <source>Images (%1)</source>
        <extracomment>The name of the file chooser&apos;s filter of every image type. Keep &quot;(%1)&quot; in plain parentheses: the chooser reads the file patterns from them.</extracomment>
        <translation>图像 (%1)</translation>
    </message>
    <message>
        <source>The file could not be read as an image.</source>
        <translation>无法将该文件读取为图像。</translation>
    </message>
    <message>
        <source>Extract from Image</source>
        <extracomment>The title of the file chooser of &quot;Extract from Image...&quot;.</extracomment>
        <translation>从图像中提取</translation>
    </message>
    <message>
        <source>Images</source>
        <extracomment>The name of the file chooser&apos;s filter of every image type.</extracomment>
        <translation>图像</translation>
    </message>
</context>
<context>
    <name>inklift::InkliftApp</name>
    <message>
        <source>Inklift - Captured Text</source>
        <translation>Inklift - 捕获的文本</translation>
    </message>
    <message>
        <source>Inklift - Settings</source>
        <translation>Inklift - 设置</translation>
    </message>
    <message>
        <source> Press %1 to capture text.</source>
        <extracomment>Goes in place of %1 of the notice without a tray, after its first sentence: keep the space before it where sentences are spaced apart.</extracomment>
        <translation>按 %1 即可捕获文本。</translation>
    </message>
    <message>
        <source>No system tray is running, so Inklift has no icon yet; it appears as soon as a tray starts.%1 Starting Inklift again brings this window back.</source>
        <translation>没有正在运行的系统托盘，因此 Inklift 暂时没有图标；托盘一启动，图标就会出现。%1再次启动 Inklift 会重新显示此窗口。</translation>
    </message>
</context>
<context>
    <name>inklift::ManualShortcutBinding</name>
    <message>
        <source>add this line to ~/.config/sway/config and reload sway</source>
        <translation>请将这一行添加到 ~/.config/sway/config 并重新加载 sway</translation>
    </message>
    <message>
        <source>add a custom shortcut in Settings → Keyboard → View and Customize Shortcuts → Custom Shortcuts with this command</source>
        <translation>请在 设置 → 键盘 → 查看及自定义快捷键 → 自定义快捷键 中用此命令添加一个自定义快捷键</translation>
    </message>
    <message>
        <source>add one in System Settings → Shortcuts → Add New → Command or Script with this command</source>
        <translation>请在 系统设置 → 快捷键 → 新增 → 命令或脚本 中用此命令添加一个</translation>
    </message>
    <message>
        <source>bind a key to this command in the desktop&apos;s keyboard settings</source>
        <translation>请在桌面的键盘设置中为此命令绑定一个按键</translation>
    </message>
</context>
<context>
    <name>inklift::NotificationManager</name>
    <message>
        <source>Text copied to the clipboard</source>
        <translation>文本已复制到剪贴板</translation>
    </message>
    <message>
        <source>Text captured</source>
        <translation>已捕获文本</translation>
    </message>
    <message>
        <source>No text read</source>
        <translation>未读取到文本</translation>
    </message>
    <message>
        <source>%1 is already taken by another program. Choose another one in Inklift&apos;s Settings.</source>
        <translation>%1 已被其他程序占用。请在 Inklift 的设置中另选一个快捷键。</translation>
    </message>
    <message>
        <source>%1 is not a key this keyboard can use as a shortcut. Choose another one in Inklift&apos;s Settings.</source>
        <translation>此键盘无法使用 %1 作为快捷键。请在 Inklift 的设置中另选一个快捷键。</translation>
    </message>
    <message>
        <source>The capture shortcut does not work</source>
        <translation>捕获快捷键无法使用</translation>
    </message>
    <message>
        <source>Text not copied: the clipboard changed meanwhile</source>
        <translation>文本未复制：剪贴板在此期间已更改</translation>
    </message>
</context>
<context>
    <name>inklift::PortalHotKeyBackend</name>
    <message>
        <source>Capture Text</source>
        <translation>捕获文本</translation>
    </message>
</context>
<context>
    <name>inklift::ReadingIndicator</name>
    <message>
        <source>Inklift - Reading text…</source>
        <translation>Inklift - 正在读取文本…</translation>
    </message>
</context>
<context>
    <name>inklift::ScreenCaptureManager</name>
    <message>
        <source>No display was found.</source>
        <translation>未找到显示器。</translation>
    </message>
    <message>
        <source>The screen could not be captured: %1</source>
        <translation>无法捕获屏幕：%1</translation>
    </message>
    <message>
        <source>Text recognition failed: %1</source>
        <translation>文本识别失败：%1</translation>
    </message>
    <message>
        <source>No text was found in the selected area.</source>
        <translation>所选区域中未找到文本。</translation>
    </message>
    <message>
        <source>The screen changed since the last capture; select the area again.</source>
        <translation>自上次捕获以来屏幕已变化，请重新选择区域。</translation>
    </message>
</context>
<context>
    <name>inklift::ScreenSelectionView</name>
    <message>
        <source>Inklift Capture</source>
        <translation>Inklift 捕获</translation>
    </message>
    <message>
        <source>Click and drag to select text area</source>
        <translation>点击并拖动以选择文本区域</translation>
    </message>
    <message>
        <source>Press Esc or right-click to cancel</source>
        <translation>按 Esc 或单击右键以取消</translation>
    </message>
</context>
<context>
    <name>inklift::SettingsWindow</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>键盘快捷键</translation>
    </message>
    <message>
        <source>Click the shortcut field and press your desired key combination</source>
        <translation>点击快捷键框，然后按下想要的组合键</translation>
    </message>
    <message>
        <source>Capture Settings</source>
        <translation>捕获设置</translation>
    </message>
    <message>
        <source>Play sound effects</source>
        <translation>播放音效</translation>
    </message>
    <message>
        <source>Automatically copy to clipboard</source>
        <translation>自动复制到剪贴板</translation>
    </message>
    <message>
        <source>Show a notification after capture</source>
        <translation>捕获后显示通知</translation>
    </message>
    <message>
        <source>This desktop has no notification service</source>
        <translation>此桌面没有通知服务</translation>
    </message>
    <message>
        <source>History limit:</source>
        <translation>历史记录上限：</translation>
    </message>
    <message>
        <source>History limit</source>
        <translation>历史记录上限</translation>
    </message>
    <message>
        <source>Sound Settings</source>
        <translation>声音设置</translation>
    </message>
    <message>
        <source>Success sound:</source>
        <translation>成功提示音：</translation>
    </message>
    <message>
        <source>Success sound</source>
        <translation>成功提示音</translation>
    </message>
    <message>
        <source>Play Sound</source>
        <translation>播放声音</translation>
    </message>
    <message>
        <source>Startup</source>
        <extracomment>The section of what happens when the user logs in.</extracomment>
        <translation>启动</translation>
    </message>
    <message>
        <source>Start Inklift at login</source>
        <translation>登录时启动 Inklift</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>Required</source>
        <extracomment>A badge beside the title of an update that must be installed.</extracomment>
        <translation>必需</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>下载更新</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Update Available: %1</source>
        <translation>有可用更新：%1</translation>
    </message>
    <message>
        <source>Changes could not be saved (%1); they hold until Inklift quits.</source>
        <translation>无法保存更改（%1）；更改在 Inklift 退出前有效。</translation>
    </message>
    <message>
        <source>Read QR codes and barcodes</source>
        <translation>读取二维码和条形码</translation>
    </message>
    <message>
        <source>Line breaks:</source>
        <translation>换行：</translation>
    </message>
    <message>
        <source>Line breaks</source>
        <translation>换行</translation>
    </message>
    <message>
        <source>As on screen</source>
        <translation>与屏幕上相同</translation>
    </message>
    <message>
        <source>Join the lines of a paragraph</source>
        <translation>合并段落中的行</translation>
    </message>
    <message>
        <source>Recognition languages:</source>
        <translation>识别语言：</translation>
    </message>
    <message>
        <source>Recognition languages</source>
        <translation>识别语言</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>The desktop&apos;s languages and English, and other scripts the image clearly shows</source>
        <translation>桌面的语言和英语，以及图像中明显出现的其他文字</translation>
    </message>
    <message>
        <source>Automatic (%1)</source>
        <translation>自动（%1）</translation>
    </message>
</context>
<context>
    <name>inklift::ShortcutRecorderRow</name>
    <message>
        <source>Taken by another program — press another combination</source>
        <translation>已被其他程序占用——请按其他组合键</translation>
    </message>
    <message>
        <source>Not a key this keyboard can use as a shortcut — press another combination</source>
        <translation>此键盘无法将该键用作快捷键——请按其他组合键</translation>
    </message>
    <message>
        <source>The desktop did not accept the shortcut; it does not start a capture</source>
        <translation>桌面未接受该快捷键，它无法启动捕获</translation>
    </message>
    <message>
        <source>Capture Text:</source>
        <translation>捕获文本：</translation>
    </message>
    <message>
        <source>Press new shortcut...</source>
        <translation>请按新的快捷键…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>This desktop gives programs no global shortcut. To capture with a key, %1:
%2</source>
        <extracomment>%1 is what to do on this desktop (&quot;add this line to ~/.config/sway/config and reload sway&quot;), %2 the line or command to use.</extracomment>
        <translation>此桌面不向程序提供全局快捷键。要用按键捕获，%1：
%2</translation>
    </message>
    <message>
        <source>%1 cannot be a shortcut on this keyboard — press another combination</source>
        <translation>%1 无法在此键盘上用作快捷键——请按其他组合键</translation>
    </message>
</context>
<context>
    <name>inklift::TrayMenu</name>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Capture Text</source>
        <translation>捕获文本</translation>
    </message>
    <message>
        <source>Show Captured Text</source>
        <translation>显示捕获的文本</translation>
    </message>
    <message>
        <source>Extract from Image...</source>
        <translation>从图像中提取…</translation>
    </message>
    <message>
        <source>Extract from Clipboard</source>
        <translation>从剪贴板中提取</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>清除历史记录</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Quit Inklift</source>
        <translation>退出 Inklift</translation>
    </message>
    <message>
        <source>Screen Recording Permissions</source>
        <translation>屏幕录制权限</translation>
    </message>
    <message>
        <source>Accessibility Permissions</source>
        <translation>辅助功能权限</translation>
    </message>
    <message>
        <source>Recent Captures</source>
        <translation>最近捕获</translation>
    </message>
    <message>
        <source>View All (%1)</source>
        <translation>查看全部（%1）</translation>
    </message>
    <message>
        <source>Capture Same Area</source>
        <translation>捕获相同区域</translation>
    </message>
</context>
<context>
    <name>inklift::UpdateManager</name>
    <message>
        <source>Could not check for updates: %1</source>
        <translation>无法检查更新：%1</translation>
    </message>
    <message>
        <source>Could not check for updates: the list of releases could not be read.</source>
        <translation>无法检查更新：无法读取版本列表。</translation>
    </message>
    <message>
        <source>Could not check for updates: the list of releases holds no valid release.</source>
        <translation>无法检查更新：版本列表中没有有效的版本。</translation>
    </message>
    <message>
        <source>Inklift %1 is the newest version</source>
        <translation>Inklift %1 是最新版本</translation>
    </message>
    <message>
        <source>Inklift %1 is available</source>
        <translation>Inklift %1 现已推出</translation>
    </message>
</context>
<context>
    <name>inklift::style</name>
    <message>
        <source>Menu (%1)</source>
        <translation>菜单 (%1)</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>菜单</translation>
    </message>
</context>
</TS>
