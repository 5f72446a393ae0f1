// The commands of the main window's menu and read button, and the read button's font.
#pragma once

enum {
    COMMAND_OK = 1,            // Enter with no default button
    COMMAND_QUIT = 2,          // "終了(&X)", Esc and the close box
    COMMAND_SHUFFLE = 1001,    // "シャッフル(&S)"
    COMMAND_MOVE = 1002,       // "早送り/巻戻し(&G)"
    COMMAND_EXPORT = 1003,     // "WAVファイルに出力(&W)"
    COMMAND_KIMARIJI = 1004,   // "決まり字で入力(&K)" below "追加/削除(&S)" in 札セット; Ctrl+K
    COMMAND_VERSION = 1007,    // "バージョン情報(&V)"
    COMMAND_VOLUME = 1008,     // "音量調整(&A)"
    COMMAND_PITCH = 1009,      // "音程調整(&P)"
    COMMAND_SPEED = 1010,      // "速さ調整(&S)"
    // 設定 › 空札: none, 10, 25, 50 cards (a radio group), and any number through a small window.
    COMMAND_KARAFUDA_NONE = 1011,
    COMMAND_KARAFUDA_50 = 1014,
    COMMAND_KARAFUDA_OTHER = 1015,
    COMMAND_MEMORISATION = 1016,   // メニュ › "暗記時間(&T)"
    COMMAND_PRELUDE_REPEAT = 1017, // 設定 › "序歌の下の句を繰り返す(&J)", checked while on
    COMMAND_LEVEL_VOLUMES = 1018,  // 読手 › "音量をそろえる(&L)": evens out the voice's loudness
    COMMAND_READING_SETTINGS = 1019, // 設定 › "読み上げの設定(&T)...": the timing settings' window
    COMMAND_READ_AGAIN = 1020,       // メニュ › "もう一度(&R)"; the R key
    COMMAND_GUIDE = 1021,            // ヘルプ › "使い方(&G)": guide.html in the browser
    COMMAND_HISTORY = 1022,          // メニュ › "読んだ札(&H)": the cards read in this game
    COMMAND_BEGINNER = 1023,         // 設定 › "初心者読み(&B)", checked while on
    COMMAND_STUDIO = 1024,           // 読手 › "録音(&R)...": the studio, to record or import a voice
    NOTIFY_CLICKED = 0,        // a button's notification code for a click
};

// Carries out a command of the main window (the low and high words of its command message).
// Returns true when the main window has been destroyed (the user confirmed the quit question).
bool on_command(int id, int notification);

// The read button's font height for a client area of the given height in pixels: it grows in
// steps of 32 pixels, from 10 below 32.
int button_font_height(int client_height);
