#include "dialogs/karafuda_dialog.h"

#include <string>
#include <vector>

#include "base/main_window.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "cards/card_sets.h"
#include "platform/controls.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "platform/window_handle.h"
#include "reading/sequencer.h"
#include "settings/config_file.h"
#include "settings/typed_value.h"

// The dialog's own OK and Cancel commands (Esc and the close box report Cancel).
enum { DIALOG_OK = 1, DIALOG_CANCEL = 2 };

// The numbers the popup offers, by command from 1011 on.
static const int32_t OFFERED[] = {0, 10, 25, 50};

// The item that stands for a number: its own, or 1015 for any other.
static int item_of(int32_t count)
{
    for (int i = 0; i < (int)(sizeof OFFERED / sizeof OFFERED[0]); i++)
        if (OFFERED[i] == count) return COMMAND_KARAFUDA_NONE + i;
    return COMMAND_KARAFUDA_OTHER;
}

// The check mark on the item of the number, off the other four. (The commands after 1015 are
// other settings, so the run is set item by item.)
static void check_item_of(int32_t count)
{
    int chosen = item_of(count);
    for (int command = COMMAND_KARAFUDA_NONE; command <= COMMAND_KARAFUDA_OTHER; command++)
        menu_check_item(command, command == chosen);
    menu_redraw();
}

// Applies the number to the game and shows it on its item; nothing is saved.
static void apply_karafuda(int32_t count)
{
    set_karafuda(count);
    next_step_changed();
    check_item_of(karafuda_setting());
}

void choose_karafuda(int32_t count)
{
    apply_karafuda(count);
    if (!save_setting("KARAFUDA", std::to_string(karafuda_setting()))) report_config_write_error();
}

// The window's OK with the 友札 box changed: the cards are drawn again the new way, and both lines
// are rewritten in one save.
static void choose_karafuda_and_tomofuda(int32_t count, bool tomofuda_first)
{
    set_tomofuda_first(tomofuda_first);
    apply_karafuda(count);
    std::vector<SettingLine> lines = {{"KARAFUDA", std::to_string(karafuda_setting())},
                                      {"KARAFUDA_TOMOFUDA", tomofuda_first ? "1" : "0"}};
    if (!save_settings(lines)) report_config_write_error();
}

void karafuda_command(int command)
{
    if (command < COMMAND_KARAFUDA_NONE || command > COMMAND_KARAFUDA_50) return;
    choose_karafuda(OFFERED[command - COMMAND_KARAFUDA_NONE]);
}

void show_karafuda_choice()
{
    g_settings.karafuda = karafuda_setting();
    check_item_of(g_settings.karafuda);
}

void karafuda_dialog_init(WindowHandle dialog)
{
    set_item_text(dialog, KARAFUDA_NUMBER, std::to_string(karafuda_setting()).c_str());
    check_item(dialog, KARAFUDA_TOMOFUDA, tomofuda_first_setting());
}

void karafuda_dialog_command(WindowHandle dialog, int id, int)
{
    switch (id) {
    case DIALOG_OK: {
        std::string text;
        int32_t count = 0;
        // A character without a Shift-JIS form is no digit either.
        if (!item_text(dialog, KARAFUDA_NUMBER, &text) || !read_typed_value(text, 0, 0, 100, &count)) {
            message_box(dialog, "空札の枚数は、0から100までの整数で入力してください。", "エラー", BOX_OK);
            break;
        }
        bool tomofuda_first = item_checked(dialog, KARAFUDA_TOMOFUDA);
        end_dialog(dialog, DIALOG_OK);
        // The 友札 line is written only when the box was changed.
        if (tomofuda_first == tomofuda_first_setting())
            choose_karafuda(count);
        else
            choose_karafuda_and_tomofuda(count, tomofuda_first);
        break;
    }
    case DIALOG_CANCEL:
        end_dialog(dialog, DIALOG_CANCEL);
        break;
    }
}
