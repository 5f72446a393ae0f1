#include "voices/voices.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/fatal_error.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "platform/window_handle.h"
#include "settings/adjustments.h"

// The scan of the voice folders; the folder named wanted (when not empty) becomes the active
// voice, else the first.
static void scan_folders(const std::string& wanted)
{
    g_yomite_names.clear();
    g_current_yomite = -1;
    std::vector<FolderEntry> entries;
    list_folder(g_app_paths.base_dir, &entries);
    for (const FolderEntry& entry : entries) {
        // A folder whose name the program cannot write exactly could not be opened as a voice.
        if (!entry.is_folder || !entry.exact || entry.name.empty() || entry.name[0] != '@') continue;
        // Voices beyond the last command could not be chosen, and their ids would run into the
        // card-set commands.
        if (g_yomite_names.size() >= (size_t)MAX_VOICES) continue;
        std::string name = entry.name.substr(1);
        int32_t index = (int32_t)g_yomite_names.size();
        // The configured voice, matched byte for byte; the first folder of that name wins.
        bool chosen = g_current_yomite == -1 && !wanted.empty() && name == wanted;
        if (chosen) g_current_yomite = index;
        g_yomite_names.push_back(name);
        // Each item goes just above "チェック(&C)", so the items keep the order they were found in.
        menu_insert_before(COMMAND_CHECK_VOICES, COMMAND_FIRST_VOICE + index, name.c_str(), chosen);
    }
    menu_insert_before(COMMAND_CHECK_VOICES, 0, nullptr, false);
    if (g_current_yomite == -1) {
        g_current_yomite = 0;
        menu_check_item(COMMAND_FIRST_VOICE, true);
    }
    if (g_yomite_names.empty()) fatal_error("エラー:読みデータが入ったフォルダが見つかりません", nullptr);
}

void scan_yomite_folders() { scan_folders(g_settings.default_yomite); }

void rescan_yomite_folders()
{
    const std::string active = current_yomite_name();
    for (size_t i = 0; i < g_yomite_names.size(); ++i) menu_delete_item(COMMAND_FIRST_VOICE + int(i));
    menu_delete_item_above(COMMAND_CHECK_VOICES);  // the separator
    scan_folders(active);
    // The active voice's folder went away meanwhile: the first voice is active now, and is made
    // usable as a choice from the menu would.
    if (current_yomite_name() != active) {
        select_voice();
        load_all_adjustments();
    }
}

static const char PATH_TOO_LONG_TEXT[] = "エラー:[%s]のパスが長すぎます";

void select_voice()
{
    const char* name = current_yomite_name();
    // A voice whose folder or files the path buffers cannot hold can never be read: said so
    // plainly, with the whole path, rather than as a missing file.
    char folder[PATH_SIZE];
    if (!format_path(folder, "%s\\%c%s", g_app_paths.base_dir, '@', name))
        fatal_error(PATH_TOO_LONG_TEXT, (std::string(g_app_paths.base_dir) + "\\@" + name).c_str());
    std::string prefix;
    PreludeSearch search = find_clip_prefix(name, &prefix);
    if (search == PRELUDE_MISSING) fatal_error("エラー => [@%s\\*_000_2.ogg]が見つかりません", name);
    if (search == PRELUDE_NOT_EXACT) fatal_error("エラー : <@%s\\*_000_2.ogg>が見つかりません", name);
    g_clip_prefix = prefix;

    // The prelude's lower verse, then both halves of every card; the prelude's upper verse is
    // optional.
    for (int32_t card = 0; card <= 100; card++) {
        for (int kaminoku = card == 0 ? 0 : 1; kaminoku >= 0; kaminoku--) {
            char path[PATH_SIZE];
            if (clip_path(card, kaminoku, path) && path_exists(path)) continue;
            if (!clip_path(card, kaminoku, path)) fatal_error(PATH_TOO_LONG_TEXT, clip_path_text(card, kaminoku).c_str());
            fatal_error("エラー:[%s]が見つかりません", path);
        }
    }
}

void choose_voice_command(int command)
{
    if (command < COMMAND_FIRST_VOICE || command >= COMMAND_FIRST_VOICE + (int)g_yomite_names.size()) return;
    g_current_yomite = command - COMMAND_FIRST_VOICE;
    check_menu_radio(COMMAND_FIRST_VOICE, command);
    select_voice();
    // Unsaved edits of the old voice's tables are dropped.
    load_all_adjustments();
    // The open windows show the new voice's tables: volume, pitch, speed.
    for (WindowHandle window : g_adjustment_windows)
        if (window) send_init_dialog(window);
}
