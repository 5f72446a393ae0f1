/*
 * Stands in for the main window, the message loop and the opening of command windows, so that a
 * test can run the whole program without a screen. The test first sets a failure or a loop body;
 * create_main_window and run_message_loop then act on them, and the opening functions record what
 * was asked for. All of this sits in file-level variables that outlive a test, so
 * reset_program_harness must come before the test's own choices, which it would otherwise clear.
 */
#include "support/program_harness.h"

#include "app/commands.h"
#include "base/main_window.h"
#include "cards/card_sets.h"
#include "dialogs/window_host.h"
#include "platform/headless/menu.h"
#include "platform/window.h"
#include "support/program_state.h"
#include "voices/voices.h"

static std::string g_window_failure, g_loop_failure;
static bool g_window_created;
static std::function<int()> g_loop;
static std::vector<int> g_opened;
static int32_t g_checked_voice = -1;

static HeadlessMenuItem item(int command, const char* text)
{
    HeadlessMenuItem i;
    i.command = command;
    i.text = text;
    return i;
}

static HeadlessMenuItem separator()
{
    HeadlessMenuItem i;
    i.separator = true;
    return i;
}

static HeadlessMenuItem popup(const char* text, std::vector<HeadlessMenuItem> items)
{
    HeadlessMenuItem i;
    i.text = text;
    i.popup = std::move(items);
    return i;
}

// Tests reach entries by position, so their order matters: [1].popup[0].popup is the card-set
// submenu, which starts out with just its two commands.
std::vector<HeadlessMenuItem> main_menu_template()
{
    return {
        popup("メニュ(&F)", {item(COMMAND_SHUFFLE, "シャッフル(&S)"), item(COMMAND_MOVE, "早送り/巻戻し(&G)"), separator(),
                             item(COMMAND_EXPORT, "WAVファイルに出力(&W)"), separator(), item(COMMAND_QUIT, "終了(&X)")}),
        popup("設定(&S)", {popup("札セット(&S)", {item(COMMAND_SET_EDITOR, "追加/削除(&S)"),
                                                      item(COMMAND_KIMARIJI, "決まり字で入力(&K)\tCtrl+K")}),
                           item(COMMAND_AUTO_READ, "自動詠唱(&A)"), item(COMMAND_RANDOM_READ, "ランダム詠唱(&R)"), separator(),
                           item(COMMAND_VERSION, "バージョン情報(&V)")}),
        popup("読手(&Y)", {item(COMMAND_CHECK_VOICES, "チェック(&C)"), item(COMMAND_VOLUME, "音量調整(&A)"),
                           item(COMMAND_PITCH, "音程調整(&P)"), item(COMMAND_SPEED, "速さ調整(&S)"),
                           item(COMMAND_LEVEL_VOLUMES, "音量をそろえる(&L)"), item(COMMAND_STUDIO, "録音(&R)...")}),
    };
}

void reset_program_harness()
{
    g_window_failure.clear();
    g_loop_failure.clear();
    g_window_created = false;
    g_loop = nullptr;
    g_opened.clear();
    g_checked_voice = -1;
}

void harness_fail_window(const std::string& failure) { g_window_failure = failure; }
void harness_fail_loop(const std::string& failure) { g_loop_failure = failure; }
void harness_set_loop(std::function<int()> loop) { g_loop = std::move(loop); }
bool harness_window_created() { return g_window_created; }
const std::vector<int>& harness_opened_windows() { return g_opened; }
int32_t harness_checked_voice() { return g_checked_voice; }

// A failure set by the test returns before the window handle or the menu is touched. On success
// the whole menu is replaced, which drops checks and items left by an earlier start.
bool create_main_window(std::string* failure)
{
    if (!g_window_failure.empty()) {
        *failure = g_window_failure;
        return false;
    }
    g_window_created = true;
    set_main_window(TEST_MAIN_WINDOW);
    headless_menu() = main_menu_template();
    return true;
}

// An empty g_loop counts as exit code 0, since calling an empty std::function would throw.
bool run_message_loop(int* exit_code, std::string* failure)
{
    *exit_code = g_loop ? g_loop() : 0;
    if (g_loop_failure.empty()) return true;
    *failure = g_loop_failure;
    return false;
}

// Records the command alone; g_checked_voice keeps its value even for COMMAND_CHECK_VOICES.
void open_command_window(int command) { g_opened.push_back(command); }

void open_audio_check_window(int32_t voice)
{
    g_opened.push_back(COMMAND_CHECK_VOICES);
    g_checked_voice = voice;
}
