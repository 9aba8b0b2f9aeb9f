<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>inklift::AutostartManager</name>
    <message>
        <source>Could not write the autostart entry: %1</source>
        <translation>自動起動エントリーを書き込めませんでした: %1</translation>
    </message>
    <message>
        <source>Could not remove the autostart entry: %1</source>
        <translation>自動起動エントリーを削除できませんでした: %1</translation>
    </message>
</context>
<context>
    <name>inklift::CapturedTextWindow</name>
    <message>
        <source>Use the tray icon to capture text</source>
        <translation>トレイアイコンからテキストをキャプチャできます</translation>
    </message>
    <message>
        <source>Use the tray icon or press %1 to capture text</source>
        <translation>トレイアイコンまたは %1 でテキストをキャプチャできます</translation>
    </message>
    <message>
        <source>No text captured yet</source>
        <translation>まだテキストをキャプチャしていません</translation>
    </message>
    <message>
        <source>Captured Text</source>
        <translation>キャプチャしたテキスト</translation>
    </message>
    <message>
        <source>Copy All</source>
        <translation>すべてコピー</translation>
    </message>
    <message>
        <source>Copy All (%1)</source>
        <translation>すべてコピー (%1)</translation>
    </message>
    <message>
        <source>Clear</source>
        <extracomment>Empties the current text.</extracomment>
        <translation>消去</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>Capture History</source>
        <translation>キャプチャ履歴</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>すべて消去</translation>
    </message>
    <message>
        <source>No capture history</source>
        <translation>キャプチャ履歴はありません</translation>
    </message>
    <message>
        <source>Your captured text will appear here</source>
        <translation>キャプチャしたテキストがここに表示されます</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Load</source>
        <extracomment>Makes the history entry the current text again.</extracomment>
        <translation>読み込む</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Current</source>
        <extracomment>The header&apos;s toggle names the panel it goes to: the current text, or the history.</extracomment>
        <translation>現在</translation>
    </message>
    <message>
        <source>History</source>
        <translation>履歴</translation>
    </message>
    <message>
        <source>Show Current Text</source>
        <translation>現在のテキストを表示</translation>
    </message>
    <message>
        <source>Show History</source>
        <translation>履歴を表示</translation>
    </message>
    <message numerus="yes">
        <source>%n characters</source>
        <translation>
            <numerusform>%n 文字</numerusform>
        </translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>コピーしました</translation>
    </message>
    <message>
        <source>Set a capture shortcut in Settings to capture text</source>
        <translation>テキストをキャプチャするには、設定でキャプチャのショートカットを設定してください</translation>
    </message>
    <message>
        <source>Press %1 to capture text</source>
        <translation>%1 を押すとテキストをキャプチャできます</translation>
    </message>
    <message>
        <source>Keep line breaks</source>
        <translation>改行を保持</translation>
    </message>
    <message>
        <source>Join lines</source>
        <translation>行を結合</translation>
    </message>
</context>
<context>
    <name>inklift::Clipboard</name>
    <message>
        <source>The clipboard holds no image.</source>
        <translation>クリップボードに画像がありません。</translation>
    </message>
    <message>
        <source>The clipboard image is larger than %1 MiB.</source>
        <translation>クリップボードの画像が %1 MiB を超えています。</translation>
    </message>
    <message>
        <source>The clipboard could not be read: there is no connection to the X server.</source>
        <translation>クリップボードを読み取れませんでした: X サーバーに接続していません。</translation>
    </message>
    <message>
        <source>The program that holds the clipboard stopped sending its image.</source>
        <translation>クリップボードを保持しているプログラムが画像の送信を中断しました。</translation>
    </message>
    <message>
        <source>The program that holds the clipboard did not answer.</source>
        <translation>クリップボードを保持しているプログラムが応答しませんでした。</translation>
    </message>
    <message>
        <source>The program that holds the clipboard took more than %1 s to send its image.</source>
        <translation>クリップボードを保持しているプログラムが画像の送信に %1 秒以上かかりました。</translation>
    </message>
    <message>
        <source>The clipboard could not be read: the connection to the X server was lost.</source>
        <translation>クリップボードを読み取れませんでした: X サーバーとの接続が切れました。</translation>
    </message>
    <message>
        <source>The clipboard could not be read: the X server refused the transfer.</source>
        <translation>クリップボードを読み取れませんでした: X サーバーが転送を拒否しました。</translation>
    </message>
</context>
<context>
    <name>inklift::ImageExtraction</name>
    <message>
        <source>No text was found in the image.</source>
        <translation>画像にテキストが見つかりませんでした。</translation>
    </message>
    <message>
        <source>The clipboard image could not be read.</source>
        <translation>クリップボードの画像を読み取れませんでした。</translation>
    </message>
    <message>
        <source>Images (%1)</source>
        <extracomment>The name of the file chooser&apos;s filter of every image type. Keep &quot;(%1)&quot; in plain parentheses: the chooser reads the file patterns from them.</extracomment>
        <translation>画像 (%1)</translation>
    </message>
    <message>
        <source>The file could not be read as an image.</source>
        <translation>ファイルを画像として読み取れませんでした。</translation>
    </message>
    <message>
        <source>Extract from Image</source>
        <extracomment>The title of the file chooser of &quot;Extract from Image...&quot;.</extracomment>
        <translation>画像から抽出</translation>
    </message>
    <message>
        <source>Images</source>
        <extracomment>The name of the file chooser&apos;s filter of every image type.</extracomment>
        <translation>画像</translation>
    </message>
</context>
<context>
    <name>inklift::InkliftApp</name>
    <message>
        <source>Inklift - Captured Text</source>
        <translation>Inklift - キャプチャしたテキスト</translation>
    </message>
    <message>
        <source>Inklift - Settings</source>
        <translation>Inklift - 設定</translation>
    </message>
    <message>
        <source> Press %1 to capture text.</source>
        <extracomment>Goes in place of %1 of the notice without a tray, after its first sentence: keep the space before it where sentences are spaced apart.</extracomment>
        <translation>%1 を押すとテキストをキャプチャできます。</translation>
    </message>
    <message>
        <source>No system tray is running, so Inklift has no icon yet; it appears as soon as a tray starts.%1 Starting Inklift again brings this window back.</source>
        <translation>システムトレイが動作していないため、Inklift のアイコンはまだありません。トレイが起動するとすぐに表示されます。%1Inklift をもう一度起動すると、このウィンドウが再び表示されます。</translation>
    </message>
</context>
<context>
    <name>inklift::ManualShortcutBinding</name>
    <message>
        <source>add this line to ~/.config/sway/config and reload sway</source>
        <translation>~/.config/sway/config にこの行を追加して sway を再読み込みしてください</translation>
    </message>
    <message>
        <source>add a custom shortcut in Settings → Keyboard → View and Customize Shortcuts → Custom Shortcuts with this command</source>
        <translation>設定 → キーボード → ショートカットの表示とカスタマイズ → 独自のショートカット で、このコマンドを実行する独自のショートカットを追加してください</translation>
    </message>
    <message>
        <source>add one in System Settings → Shortcuts → Add New → Command or Script with this command</source>
        <translation>システム設定 → ショートカット → 新規追加 → コマンドまたはスクリプト で、このコマンドのショートカットを追加してください</translation>
    </message>
    <message>
        <source>bind a key to this command in the desktop&apos;s keyboard settings</source>
        <translation>デスクトップのキーボード設定で、このコマンドにキーを割り当ててください</translation>
    </message>
</context>
<context>
    <name>inklift::NotificationManager</name>
    <message>
        <source>Text copied to the clipboard</source>
        <translation>テキストをクリップボードにコピーしました</translation>
    </message>
    <message>
        <source>Text captured</source>
        <translation>テキストをキャプチャしました</translation>
    </message>
    <message>
        <source>No text read</source>
        <translation>テキストを読み取れませんでした</translation>
    </message>
    <message>
        <source>%1 is already taken by another program. Choose another one in Inklift&apos;s Settings.</source>
        <translation>%1 はほかのプログラムが使用しています。Inklift の設定で別のショートカットを選んでください。</translation>
    </message>
    <message>
        <source>%1 is not a key this keyboard can use as a shortcut. Choose another one in Inklift&apos;s Settings.</source>
        <translation>%1 はこのキーボードではショートカットに使えません。Inklift の設定で別のショートカットを選んでください。</translation>
    </message>
    <message>
        <source>The capture shortcut does not work</source>
        <translation>キャプチャのショートカットが機能しません</translation>
    </message>
    <message>
        <source>Text not copied: the clipboard changed meanwhile</source>
        <translation>テキストはコピーされていません: その間にクリップボードが変更されました</translation>
    </message>
</context>
<context>
    <name>inklift::PortalHotKeyBackend</name>
    <message>
        <source>Capture Text</source>
        <translation>テキストをキャプチャ</translation>
    </message>
</context>
<context>
    <name>inklift::ReadingIndicator</name>
    <message>
        <source>Inklift - Reading text…</source>
        <translation>Inklift - テキストを読み取り中…</translation>
    </message>
</context>
<context>
    <name>inklift::ScreenCaptureManager</name>
    <message>
        <source>No display was found.</source>
        <translation>ディスプレイが見つかりませんでした。</translation>
    </message>
    <message>
        <source>The screen could not be captured: %1</source>
        <translation>画面をキャプチャできませんでした: %1</translation>
    </message>
    <message>
        <source>Text recognition failed: %1</source>
        <translation>テキストの認識に失敗しました: %1</translation>
    </message>
    <message>
        <source>No text was found in the selected area.</source>
        <translation>選択した範囲にテキストが見つかりませんでした。</translation>
    </message>
    <message>
        <source>The screen changed since the last capture; select the area again.</source>
        <translation>前回のキャプチャ以降に画面が変わりました。範囲をもう一度選択してください。</translation>
    </message>
</context>
<context>
    <name>inklift::ScreenSelectionView</name>
    <message>
        <source>Inklift Capture</source>
        <translation>Inklift キャプチャ</translation>
    </message>
    <message>
        <source>Click and drag to select text area</source>
        <translation>クリックしてドラッグし、テキストの範囲を選択します</translation>
    </message>
    <message>
        <source>Press Esc or right-click to cancel</source>
        <translation>Esc を押すか右クリックするとキャンセルします</translation>
    </message>
</context>
<context>
    <name>inklift::SettingsWindow</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>キーボードショートカット</translation>
    </message>
    <message>
        <source>Click the shortcut field and press your desired key combination</source>
        <translation>ショートカット欄をクリックして、使いたいキーの組み合わせを押してください</translation>
    </message>
    <message>
        <source>Capture Settings</source>
        <translation>キャプチャの設定</translation>
    </message>
    <message>
        <source>Play sound effects</source>
        <translation>効果音を鳴らす</translation>
    </message>
    <message>
        <source>Automatically copy to clipboard</source>
        <translation>自動的にクリップボードへコピー</translation>
    </message>
    <message>
        <source>Show a notification after capture</source>
        <translation>キャプチャ後に通知を表示</translation>
    </message>
    <message>
        <source>This desktop has no notification service</source>
        <translation>このデスクトップには通知サービスがありません</translation>
    </message>
    <message>
        <source>History limit:</source>
        <translation>履歴の上限:</translation>
    </message>
    <message>
        <source>History limit</source>
        <translation>履歴の上限</translation>
    </message>
    <message>
        <source>Sound Settings</source>
        <translation>サウンドの設定</translation>
    </message>
    <message>
        <source>Success sound:</source>
        <translation>成功時のサウンド:</translation>
    </message>
    <message>
        <source>Success sound</source>
        <translation>成功時のサウンド</translation>
    </message>
    <message>
        <source>Play Sound</source>
        <translation>サウンドを再生</translation>
    </message>
    <message>
        <source>Startup</source>
        <extracomment>The section of what happens when the user logs in.</extracomment>
        <translation>起動</translation>
    </message>
    <message>
        <source>Start Inklift at login</source>
        <translation>ログイン時に Inklift を起動</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>更新を確認</translation>
    </message>
    <message>
        <source>Required</source>
        <extracomment>A badge beside the title of an update that must be installed.</extracomment>
        <translation>必須</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>更新をダウンロード</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Update Available: %1</source>
        <translation>更新があります: %1</translation>
    </message>
    <message>
        <source>Changes could not be saved (%1); they hold until Inklift quits.</source>
        <translation>変更を保存できませんでした (%1)。Inklift を終了するまでは有効です。</translation>
    </message>
    <message>
        <source>Read QR codes and barcodes</source>
        <translation>QR コードとバーコードを読み取る</translation>
    </message>
    <message>
        <source>Line breaks:</source>
        <translation>改行:</translation>
    </message>
    <message>
        <source>Line breaks</source>
        <translation>改行</translation>
    </message>
    <message>
        <source>As on screen</source>
        <translation>画面と同じ</translation>
    </message>
    <message>
        <source>Join the lines of a paragraph</source>
        <translation>段落内の行を結合</translation>
    </message>
    <message>
        <source>Recognition languages:</source>
        <translation>認識する言語:</translation>
    </message>
    <message>
        <source>Recognition languages</source>
        <translation>認識する言語</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>The desktop&apos;s languages and English, and other scripts the image clearly shows</source>
        <translation>デスクトップの言語と英語、および画像にはっきり写っているほかの文字</translation>
    </message>
    <message>
        <source>Automatic (%1)</source>
        <translation>自動 (%1)</translation>
    </message>
</context>
<context>
    <name>inklift::ShortcutRecorderRow</name>
    <message>
        <source>Taken by another program — press another combination</source>
        <translation>ほかのプログラムが使用しています — 別の組み合わせを押してください</translation>
    </message>
    <message>
        <source>Not a key this keyboard can use as a shortcut — press another combination</source>
        <translation>このキーボードではショートカットに使えないキーです — 別の組み合わせを押してください</translation>
    </message>
    <message>
        <source>The desktop did not accept the shortcut; it does not start a capture</source>
        <translation>デスクトップがショートカットを受け付けなかったため、キャプチャを開始できません</translation>
    </message>
    <message>
        <source>Capture Text:</source>
        <translation>テキストをキャプチャ:</translation>
    </message>
    <message>
        <source>Press new shortcut...</source>
        <translation>新しいショートカットを押してください…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>This desktop gives programs no global shortcut. To capture with a key, %1:
%2</source>
        <extracomment>%1 is what to do on this desktop (&quot;add this line to ~/.config/sway/config and reload sway&quot;), %2 the line or command to use.</extracomment>
        <translation>このデスクトップはプログラムにグローバルショートカットを提供しません。キーでキャプチャするには、%1:
%2</translation>
    </message>
    <message>
        <source>%1 cannot be a shortcut on this keyboard — press another combination</source>
        <translation>%1 はこのキーボードではショートカットに使えません — 別の組み合わせを押してください</translation>
    </message>
</context>
<context>
    <name>inklift::TrayMenu</name>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Capture Text</source>
        <translation>テキストをキャプチャ</translation>
    </message>
    <message>
        <source>Show Captured Text</source>
        <translation>キャプチャしたテキストを表示</translation>
    </message>
    <message>
        <source>Extract from Image...</source>
        <translation>画像から抽出…</translation>
    </message>
    <message>
        <source>Extract from Clipboard</source>
        <translation>クリップボードから抽出</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>履歴を消去</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Quit Inklift</source>
        <translation>Inklift を終了</translation>
    </message>
    <message>
        <source>Screen Recording Permissions</source>
        <translation>画面収録の権限</translation>
    </message>
    <message>
        <source>Accessibility Permissions</source>
        <translation>アクセシビリティの権限</translation>
    </message>
    <message>
        <source>Recent Captures</source>
        <translation>最近のキャプチャ</translation>
    </message>
    <message>
        <source>View All (%1)</source>
        <translation>すべて表示 (%1)</translation>
    </message>
    <message>
        <source>Capture Same Area</source>
        <translation>同じ範囲をキャプチャ</translation>
    </message>
</context>
<context>
    <name>inklift::UpdateManager</name>
    <message>
        <source>Could not check for updates: %1</source>
        <translation>更新を確認できませんでした: %1</translation>
    </message>
    <message>
        <source>Could not check for updates: the list of releases could not be read.</source>
        <translation>更新を確認できませんでした: リリースの一覧を読み取れませんでした。</translation>
    </message>
    <message>
        <source>Could not check for updates: the list of releases holds no valid release.</source>
        <translation>更新を確認できませんでした: リリースの一覧に有効なリリースがありません。</translation>
    </message>
    <message>
        <source>Inklift %1 is the newest version</source>
        <translation>Inklift %1 は最新バージョンです</translation>
    </message>
    <message>
        <source>Inklift %1 is available</source>
        <translation>Inklift %1 が利用可能です</translation>
    </message>
</context>
<context>
    <name>inklift::style</name>
    <message>
        <source>Menu (%1)</source>
        <translation>メニュー (%1)</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>メニュー</translation>
    </message>
</context>
</TS>
