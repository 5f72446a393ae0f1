#include "dialogs/reading_settings_dialog.h"

#include <cstdio>
#include <vector>

#include "base/settings.h"
#include "base/user_file.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "platform/window_handle.h"
#include "reading/reading_activity.h"
#include "reading/trial_reading.h"
#include "settings/config_file.h"
#include "settings/typed_value.h"

enum { DIALOG_OK = 1, DIALOG_CANCEL = 2 };

const ReadingSettingRow READING_SETTING_ROWS[READING_SETTINGS_ROWS] = {
    {"MA_SIMONOKU", "下の句と上の句の間", "秒", 2, 0, 1000, 1},
    {"BUTTON_TO_READ", "ボタンから読み始めまで", "秒", 1, 0, 100, 1},
    {"DEFAULT_AUTOREAD", "自動詠唱の間", "ミリ秒", 0, 0, 60000, 100},
    {"KAMINOKU_FADEIN", "上の句のフェードイン", "秒", 2, 0, 200, 1},
    {"SIMONOKU_FADEOUT", "下の句のフェードアウト", "秒", 2, 0, 200, 1},
    {"THRESHOLD", "無音とみなす大きさ", "", 3, 1, 200, 1},
    {"LEAD_IN_SILENCE", "最初の無音", "秒", 2, 0, 200, 5},
};

// 10 to the power of the row's decimals.
static int32_t scale_of(const ReadingSettingRow& row)
{
    int32_t scale = 1;
    for (int i = 0; i < row.decimals; i++) scale *= 10;
    return scale;
}

// The setting of row i in `settings`, in units of the row (rounded to the nearest).
static int32_t units_of(const Settings& settings, int i)
{
    double value = 0;
    switch (i) {
    case 0: value = settings.ma_simonoku; break;
    case 1: value = settings.button_to_read; break;
    case 2: return settings.default_autoread;
    case 3: value = settings.kaminoku_fadein; break;
    case 4: value = settings.simonoku_fadeout; break;
    case 5: value = settings.threshold; break;
    case 6: value = settings.lead_in_silence; break;
    }
    double units = value * scale_of(READING_SETTING_ROWS[i]);
    if (!(units > -2e9 && units < 2e9)) return units > 0 ? INT32_MAX : INT32_MIN;
    return (int32_t)(units < 0 ? units - 0.5 : units + 0.5);
}

// Sets the setting of row i in `settings` to a value in units of the row.
static void set_units(Settings& settings, int i, int32_t units)
{
    double value = (double)units / scale_of(READING_SETTING_ROWS[i]);
    switch (i) {
    case 0: settings.ma_simonoku = value; break;
    case 1: settings.button_to_read = value; break;
    case 2: settings.default_autoread = units; break;
    case 3: settings.kaminoku_fadein = value; break;
    case 4: settings.simonoku_fadeout = value; break;
    case 5: settings.threshold = value; break;
    case 6: settings.lead_in_silence = value; break;
    }
}

bool read_setting_value(const ReadingSettingRow& row, const std::string& text, int32_t* units)
{
    return read_typed_value(text, row.decimals, row.minimum, row.maximum, units);
}

std::string setting_value_text(const ReadingSettingRow& row, int32_t units)
{
    char text[32];
    int32_t scale = scale_of(row);
    if (row.decimals == 0)
        snprintf(text, sizeof text, "%d", (int)units);
    else
        snprintf(text, sizeof text, "%s%d.%0*d", units < 0 ? "-" : "", (int)((units < 0 ? -(int64_t)units : units) / scale),
                 row.decimals, (int)((units < 0 ? -(int64_t)units : units) % scale));
    return text;
}

// The message for a value of the row that cannot be taken.
static std::string refusal(const ReadingSettingRow& row)
{
    std::string range = setting_value_text(row, row.minimum) + "から" + setting_value_text(row, row.maximum);
    std::string kind = row.decimals == 0 ? "までの整数" : "までの数";
    std::string detail;
    if (row.decimals > 0) detail = "小数点以下" + std::to_string(row.decimals) + "桁まで";
    if (row.unit[0]) detail = detail.empty() ? row.unit : std::string(row.unit) + "、" + detail;
    return "「" + std::string(row.name) + "」(" + row.key + ")は、" + range + kind + "で入力してください" +
           (detail.empty() ? "" : "(" + detail + ")") + "。";
}

// Reads every row once into `settings` (the program's settings with the window's values) and
// marks in `changed` the rows whose text is no longer the one they opened with; at the first row
// that cannot be read, tells the player and gives false.
static bool read_rows(WindowHandle dialog, const ReadingSettingsDialogData& data, Settings* settings,
                      bool changed[READING_SETTINGS_ROWS])
{
    *settings = g_settings;
    for (int i = 0; i < READING_SETTINGS_ROWS; i++) {
        std::string text;
        int32_t units = 0;
        if (!item_text(dialog, READING_SETTINGS_FIRST_VALUE + i, &text)) text = "\x01";
        // An unchanged row keeps the setting exactly as it is.
        changed[i] = text != data.opening_texts[i];
        if (!changed[i]) continue;
        if (!read_setting_value(READING_SETTING_ROWS[i], text, &units)) {
            message_box(dialog, refusal(READING_SETTING_ROWS[i]).c_str(), "エラー", BOX_OK);
            return false;
        }
        set_units(*settings, i, units);
    }
    return true;
}

void reading_settings_init(WindowHandle dialog, ReadingSettingsDialogData* data)
{
    for (int i = 0; i < READING_SETTINGS_ROWS; i++) {
        data->opening_texts[i] = setting_value_text(READING_SETTING_ROWS[i], units_of(g_settings, i));
        set_item_text(dialog, READING_SETTINGS_FIRST_VALUE + i, data->opening_texts[i].c_str());
    }
}

void reading_settings_spin(WindowHandle dialog, int spin, int delta)
{
    int i = spin - READING_SETTINGS_FIRST_SPIN;
    if (i < 0 || i >= READING_SETTINGS_ROWS) return;
    const ReadingSettingRow& row = READING_SETTING_ROWS[i];
    int edit = READING_SETTINGS_FIRST_VALUE + i;
    std::string text;
    int32_t units = 0;
    if (!item_text(dialog, edit, &text) || !read_setting_value(row, text, &units)) {
        units = units_of(g_settings, i);
        if (units < row.minimum) units = row.minimum;
        if (units > row.maximum) units = row.maximum;
    }
    int64_t moved = (int64_t)units + (int64_t)delta * row.step;
    if (moved < row.minimum) moved = row.minimum;
    if (moved > row.maximum) moved = row.maximum;
    set_item_text(dialog, edit, setting_value_text(row, (int32_t)moved).c_str());
}

// OK: the changed rows become the program's settings, and their lines of config.txt in one
// rewrite, all or none; a value that cannot be taken keeps the window open.
static void apply(WindowHandle dialog, const ReadingSettingsDialogData& data)
{
    Settings settings;
    bool changed[READING_SETTINGS_ROWS];
    if (!read_rows(dialog, data, &settings, changed)) return;
    std::vector<SettingLine> lines;
    for (int i = 0; i < READING_SETTINGS_ROWS; i++) {
        if (!changed[i]) continue;
        const ReadingSettingRow& row = READING_SETTING_ROWS[i];
        int32_t units = units_of(settings, i);
        set_units(g_settings, i, units);
        lines.push_back({row.key, setting_value_text(row, units)});
    }
    end_dialog(dialog, DIALOG_OK);
    if (lines.empty()) return;
    if (!save_settings(lines)) report_config_write_error();
    settings_changed();
}

// 試す: the window's values, not yet applied, are tried by the reading.
static void try_values(WindowHandle dialog, const ReadingSettingsDialogData& data)
{
    Settings settings;
    bool changed[READING_SETTINGS_ROWS];
    if (!read_rows(dialog, data, &settings, changed)) return;
    if (try_reading_settings(settings)) return;
    if (const char* why = current_rule(ACT_TRY).refusal) message_box(dialog, why, "エラー", BOX_OK);
}

void reading_settings_command(WindowHandle dialog, const ReadingSettingsDialogData& data, int id, int)
{
    switch (id) {
    case DIALOG_OK:
        apply(dialog, data);
        break;
    case DIALOG_CANCEL:
        end_dialog(dialog, DIALOG_CANCEL);
        break;
    case READING_SETTINGS_TRY:
        try_values(dialog, data);
        break;
    }
}
