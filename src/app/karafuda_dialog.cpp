#include "app/karafuda_dialog.h"

#include <string>

#include "app/commands.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "cards/card_sets.h"
#include "settings/config_file.h"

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
    check_item_of(karafuda_setting());
    if (!save_setting("KARAFUDA", std::to_string(karafuda_setting())))
        message_box(main_window(), "コンフィグファイル書き込みエラー", "エラー", BOX_OK);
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

// The value of a typed digit: a half-width one (one byte) or a full-width one (two bytes, 0x82
// 0x4F to 0x58); -1 for anything else. *size is its length in bytes.
static int digit_at(const std::string& text, size_t at, size_t* size)
{
    unsigned char c = (unsigned char)text[at];
    *size = 1;
    if (c >= '0' && c <= '9') return c - '0';
    if (c == 0x82 && at + 1 < text.size()) {
        unsigned char second = (unsigned char)text[at + 1];
        *size = 2;
        if (second >= 0x4F && second <= 0x58) return second - 0x4F;
    }
    return -1;
}

// The length of the blank (space, tab, full-width space) at `at`, or 0.
static size_t blank_at(const std::string& text, size_t at)
{
    unsigned char c = (unsigned char)text[at];
    if (c == ' ' || c == '\t') return 1;
    if (c == 0x81 && at + 1 < text.size() && (unsigned char)text[at + 1] == 0x40) return 2;
    return 0;
}

// The whole number 0..100 a text holds: digits only, with blanks before and after; false for
// anything else (an empty text, a sign, a fraction, other characters, a larger number).
static bool read_count(const std::string& text, int32_t* count)
{
    size_t at = 0, blank;
    while (at < text.size() && (blank = blank_at(text, at)) > 0) at += blank;
    int32_t value = 0;
    size_t digits = 0, size;
    int digit;
    while (at < text.size() && (digit = digit_at(text, at, &size)) >= 0) {
        value = value * 10 + digit;
        if (value > 100) return false;
        digits++;
        at += size;
    }
    while (at < text.size() && (blank = blank_at(text, at)) > 0) at += blank;
    if (digits == 0 || at != text.size()) return false;
    *count = value;
    return true;
}

void karafuda_dialog_command(WindowHandle dialog, int id, int)
{
    switch (id) {
    case DIALOG_OK: {
        std::string text;
        int32_t count = 0;
        // A character without a Shift-JIS form is no digit either.
        if (!item_text(dialog, KARAFUDA_NUMBER, &text) || !read_count(text, &count)) {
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
