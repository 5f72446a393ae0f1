#include "app/commands.h"

#include <string>

#include "app/main_window_place.h"
#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "cards/card_sets.h"
#include "cards/reading_order.h"
#include "dialogs/history_dialog.h"
#include "dialogs/remaining_dialog.h"
#include "dialogs/karafuda_dialog.h"
#include "dialogs/studio_dialog.h"
#include "dialogs/window_host.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/window.h"
#include "reading/memorisation_timer.h"
#include "reading/reading_activity.h"
#include "reading/restart_reading.h"
#include "reading/sequencer.h"
#include "reading/trial_reading.h"
#include "settings/config_file.h"
#include "voices/voices.h"

// 序歌の下の句を繰り返す: the setting follows the item's check mark and is kept in config.txt.
// The next preparation of the prelude follows it.
static void toggle_prelude_repeat()
{
    bool on = !has_check_mark(COMMAND_PRELUDE_REPEAT);
    set_menu_check(COMMAND_PRELUDE_REPEAT, on);
    g_settings.joka_repeat = on ? 1 : 0;
    next_step_changed();
    if (!save_setting("JOKA_REPEAT", on ? "1" : "0")) report_config_write_error();
}

// 初心者読み: the setting follows the item's check mark and is kept in config.txt; the next step
// reads the beginner's way (or the match way again).
static void toggle_beginner_reading()
{
    bool on = !has_check_mark(COMMAND_BEGINNER);
    set_menu_check(COMMAND_BEGINNER, on);
    g_settings.beginner_reading = on ? 1 : 0;
    next_step_changed();
    if (!save_setting("BEGINNER_READING", on ? "1" : "0")) report_config_write_error();
}

// 使い方: the guide that comes with the program, guide.html beside it, in the player's browser.
// A guide that is missing and a guide that no browser opened are told apart: the player mends
// them in different places.
static void open_guide()
{
    char path[PATH_SIZE];
    if (!format_path(path, "%s\\guide.html", g_app_paths.base_dir) || !path_exists(path)) {
        message_box(main_window(),
                    "使い方(guide.html)が見つかりません。\r\n"
                    "guide.html は、配布しているzipファイルの中の、hinarekota.exe と同じフォルダにあります。",
                    "エラー", BOX_OK);
        return;
    }
    if (open_document(path)) return;
    const std::string text = std::string("使い方(guide.html)はありますが、ブラウザで開けませんでした。\r\n"
                                         "エクスプローラーでこのファイルをダブルクリックして開いてください。\r\n[") +
                             path + "]";
    message_box(main_window(), text.c_str(), "エラー", BOX_OK);
}

// 録音(&R)...: the studio opens unless the reading is busy, which the player is told.
static void open_studio()
{
    ActivityRule rule = current_rule(ACT_STUDIO);
    if (rule.answer == ACTIVITY_ALLOWS)
        open_command_window(COMMAND_STUDIO);
    else
        message_box(main_window(), rule.refusal, "", BOX_OK | BOX_ICON_INFORMATION);
}

// A question in the main window's own form: no caption, Yes and No.
static bool ask(const char* question)
{
    return message_box(main_window(), question, "", BOX_YESNO) == ANSWER_YES;
}

// 同じ順番で最初から: after the question, the game starts again in the order it has, so that
// the players can go through it once more. Not during a step or an export, as a move.
static void read_same_order_again()
{
    if (!activity_allows(ACT_SAME_ORDER)) return;
    if (!ask("同じ順番で、最初から読み直してよろしいですか？")) return;
    restart_same_order();
    // The prelude and the first card are ready before the players press.
    next_step_changed();
}

bool on_command(int id, int notification)
{
    switch (id) {
    case COMMAND_OK:
    case COMMAND_QUIT:
        if (!ask("本当に終了しますか？")) return false;
        keep_main_window_place();
        destroy_main_window();
        return true;
    case COMMAND_SHUFFLE:
        if (!ask("札をシャッフルし、最初から読み直してよろしいですか？")) return false;
        restart_reading();
        // The first step of the new game is ready before the players press.
        next_step_changed();
        return false;
    case COMMAND_SAME_ORDER:
        read_same_order_again();
        return false;
    case COMMAND_AUTO_READ:
        set_menu_check(id, !has_check_mark(id));
        return false;
    case COMMAND_RANDOM_READ:
        // The cards read at random are listed from the moment the mode is turned on.
        if (!has_check_mark(id)) clear_random_draws();
        set_menu_check(id, !has_check_mark(id));
        // The 読んだ札 and 残り札 windows list other cards in the other mode.
        refresh_history_window();
        refresh_remaining_window();
        return false;
    case ITEM_READ_BUTTON:
        if (notification == NOTIFY_CLICKED) press_read();
        return false;
    case COMMAND_MOVE:
    case COMMAND_KIMARIJI:
    case COMMAND_VERSION:
    case COMMAND_VOLUME:
    case COMMAND_PITCH:
    case COMMAND_SPEED:
    case COMMAND_CHECK_VOICES:
    case COMMAND_SET_EDITOR:
    case COMMAND_KARAFUDA_OTHER:
    case COMMAND_READING_SETTINGS:
    case COMMAND_HISTORY:
    case COMMAND_REMAINING:
        open_command_window(id);
        return false;
    case COMMAND_EXPORT:
    case COMMAND_LEVEL_VOLUMES:
        // One long run at a time, each with its own window.
        if (activity_allows(id == COMMAND_EXPORT ? ACT_EXPORT : ACT_LEVELLING)) open_command_window(id);
        return false;
    case COMMAND_STUDIO:
        open_studio();
        return false;
    case COMMAND_MEMORISATION:
        memorisation_command();
        return false;
    case COMMAND_PRELUDE_REPEAT:
        toggle_prelude_repeat();
        return false;
    case COMMAND_READ_AGAIN:
        read_again();
        return false;
    case COMMAND_GUIDE:
        open_guide();
        return false;
    case COMMAND_BEGINNER:
        toggle_beginner_reading();
        return false;
    }
    if (id >= COMMAND_KARAFUDA_NONE && id <= COMMAND_KARAFUDA_50) karafuda_command(id);
    if (id >= COMMAND_FIRST_VOICE && id <= COMMAND_LAST_VOICE) choose_voice_command(id);
    if (id >= COMMAND_FIRST_SET && id <= COMMAND_LAST_SET) choose_set_command(id);
    // Another voice or set reads other clips next: they are ready before the players press.
    if ((id >= COMMAND_FIRST_VOICE && id <= COMMAND_LAST_VOICE) || (id >= COMMAND_FIRST_SET && id <= COMMAND_LAST_SET))
        next_step_changed();
    return false;
}

int button_font_height(int client_height)
{
    if (client_height < 0) client_height = 0;
    return ((client_height / 32) * 32 + 32) / 3;
}
