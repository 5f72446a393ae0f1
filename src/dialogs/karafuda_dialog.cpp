#include "dialogs/karafuda_dialog.h"

#include <string>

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

void choose_karafuda(int32_t count)
{
    set_karafuda(count);
    next_step_changed();
    check_item_of(karafuda_setting());
    if (!save_setting("KARAFUDA", std::to_string(karafuda_setting()))) report_config_write_error();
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
        end_dialog(dialog, DIALOG_OK);
        choose_karafuda(count);
        break;
    }
    case DIALOG_CANCEL:
        end_dialog(dialog, DIALOG_CANCEL);
        break;
    }
}
