// The voice folders: which folders become voices and menu items, which voice is active, how a
// voice's prefix is found, the order of the completeness check and its fatal texts, and the
// switch of the voice from the menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "dialogs/adjustment_dialog.h"
#include "platform/files.h"
#include "platform/headless/menu.h"
#include "platform/headless/message_box.h"
#include "platform/headless/process.h"
#include "platform/headless/window.h"
#include "platform/menu.h"
#include "platform/window_handle.h"
#include "settings/adjustments.h"
#include "support/program_state.h"
#include "support/system_names.h"
#include "support/test_support.h"
#include "support/test_voice.h"
#include "voices/voices.h"

namespace {

// The names of the 201 clips a complete voice needs.
std::vector<std::string> required_clips(const std::string& prefix)
{
    std::vector<std::string> names = {prefix + "_000_2.ogg"};
    char tail[32];
    for (int card = 1; card <= 100; card++)
        for (int half = 1; half <= 2; half++) {
            snprintf(tail, sizeof tail, "_%03d_%d.ogg", card, half);
            names.push_back(prefix + tail);
        }
    return names;
}

// Makes the folder "@name" in base_dir holding empty files of these names (only their presence
// counts here). Returns the folder's path.
std::string make_voice_folder(const std::string& base, const std::string& name, const std::vector<std::string>& files)
{
    std::string folder = base + "\\@" + name;
    EXPECT_TRUE(make_folder(folder.c_str())) << u8(folder);
    for (const std::string& file : files) write_text(folder + "\\" + file, "");
    return folder;
}

// A voice folder with the clips of the prefix except the removed ones, and the extra files.
std::string make_voice(const std::string& base, const std::string& name, const std::string& prefix,
                       const std::vector<std::string>& removed = {}, const std::vector<std::string>& extra = {})
{
    std::set<std::string> skip(removed.begin(), removed.end());
    std::vector<std::string> files;
    for (const std::string& clip : required_clips(prefix))
        if (!skip.count(clip)) files.push_back(clip);
    files.insert(files.end(), extra.begin(), extra.end());
    return make_voice_folder(base, name, files);
}

// Runs a call that must end the process through the fatal error; gives the message shown.
std::string fatal_message(const std::function<void()>& call)
{
    try {
        call();
    } catch (const HeadlessProcessEnd& end) {
        EXPECT_EQ(end.code, 0);
        const auto& boxes = headless_shown_boxes();
        if (boxes.empty()) return "(no box)";
        EXPECT_EQ(boxes.back().owner, TEST_MAIN_WINDOW);
        EXPECT_EQ(u8(boxes.back().caption), u8("エラー"));
        return u8(boxes.back().text);
    }
    return "(the process went on)";
}

// One item of the voice menu, as a test reads it: "text 2002 *" (checked), "---" (separator).
std::vector<std::string> voice_menu()
{
    std::vector<std::string> items;
    for (const HeadlessMenuItem& item : headless_menu()[0].popup) {
        if (item.separator) items.push_back("---");
        else items.push_back(u8(item.text) + " " + std::to_string(item.command) + (item.checked ? " *" : ""));
    }
    return items;
}

// The voice folders of the base folder in the order the file system gives them (names without
// "@"), among the given names.
std::vector<std::string> enumerated(const std::string& base, const std::vector<std::string>& names)
{
    std::set<std::string> wanted(names.begin(), names.end());
    std::vector<FolderEntry> entries;
    EXPECT_TRUE(list_folder(base.c_str(), &entries));
    std::vector<std::string> order;
    for (const FolderEntry& e : entries)
        if (!e.name.empty() && e.name[0] == '@' && wanted.count(e.name.substr(1))) order.push_back(e.name.substr(1));
    return order;
}

class Voices : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = reset_program_state("voices");
        // The menu "読手(&Y)" as the resources give it: only "チェック(&C)".
        HeadlessMenuItem check;
        check.command = COMMAND_CHECK_VOICES;
        check.text = "チェック(&C)";
        HeadlessMenuItem popup;
        popup.text = "読手(&Y)";
        popup.popup = {check};
        headless_menu() = {popup};
    }
    void TearDown() override
    {
        for (WindowHandle& window : g_adjustment_windows) window = nullptr;
        reset_voices();
    }
    void set_default_yomite(const char* name) { strcpy(g_settings.default_yomite, name); }

    std::string base;
};

TEST_F(Voices, ScanListsTheFoldersInTheirOrderAndChecksTheDefault)
{
    struct {
        const char* label;
        std::vector<std::string> voices;
        const char* default_yomite;
        const char* active;  // null: the first folder found
    } cases[] = {
        {"default names a folder", {"A", "B"}, "B", "B"},
        {"default differs in letter case only", {"A", "B"}, "b", nullptr},
        {"default names no folder", {"A", "B"}, "C", nullptr},
        {"no default", {"A", "B"}, "", nullptr},
        {"Japanese names, 0x5C second bytes", {"読手ソ表", "表"}, "読手ソ表", "読手ソ表"},
        {"default is a longer name's beginning", {"AB", "A2"}, "A", nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        set_default_yomite(c.default_yomite);
        for (const std::string& name : c.voices) make_voice(base, name, "v");
        scan_yomite_folders();

        std::vector<std::string> order = enumerated(base, c.voices);
        ASSERT_EQ(order.size(), c.voices.size());
        std::string active = c.active ? c.active : order[0];
        std::vector<std::string> menu;
        for (size_t i = 0; i < order.size(); i++) {
            menu.push_back(u8(order[i]) + " " + std::to_string(2002 + i) + (order[i] == active ? " *" : ""));
            if (order[i] == active) {
                EXPECT_EQ(g_current_yomite, (int32_t)i);
            }
        }
        menu.push_back("---");
        menu.push_back(u8("チェック(&C)") + " 2001");
        EXPECT_EQ(voice_menu(), menu);
        EXPECT_EQ(g_yomite_names, order);
        EXPECT_TRUE(headless_shown_boxes().empty());
    }
}

TEST_F(Voices, OnlyFoldersWhoseNamesBeginWithTheMarkAreVoices)
{
    write_text(base + "\\@x", "");  // a file
    write_text(base + "\\config.txt", "");
    ASSERT_TRUE(make_folder((base + "\\other").c_str()));
    ASSERT_TRUE(make_folder((base + "\\x@y").c_str()));
    make_voice(base, "", "v");  // the folder "@": a voice without a name
    scan_yomite_folders();
    EXPECT_EQ(g_yomite_names, std::vector<std::string>{""});
    EXPECT_EQ(voice_menu(), (std::vector<std::string>{" 2002 *", "---", u8("チェック(&C)") + " 2001"}));

    select_voice();
    char path[PATH_SIZE];
    ASSERT_TRUE(clip_path(7, 1, path));
    EXPECT_EQ(u8(path), u8(base + "\\@\\v_007_1.ogg"));
}

TEST_F(Voices, OnlyTheFirstThirtyNineFoldersBecomeVoices)
{
    std::vector<std::string> names;
    for (int i = 0; i < 41; i++) names.push_back("v" + std::to_string(100 + i));
    for (const std::string& name : names) ASSERT_TRUE(make_folder((base + "\\@" + name).c_str()));
    std::vector<std::string> order = enumerated(base, names);
    // The default names a folder found after the 39th: it is not a voice, the first one is taken.
    set_default_yomite(order[40].c_str());
    scan_yomite_folders();

    EXPECT_EQ(g_yomite_names, std::vector<std::string>(order.begin(), order.begin() + MAX_VOICES));
    EXPECT_EQ(g_current_yomite, 0);
    std::vector<std::string> menu = voice_menu();
    ASSERT_EQ(menu.size(), size_t(MAX_VOICES + 2));
    EXPECT_EQ(menu[0], order[0] + " 2002 *");
    EXPECT_EQ(menu[MAX_VOICES - 1], order[MAX_VOICES - 1] + " 2040");
    EXPECT_EQ(menu[MAX_VOICES], "---");
}

TEST_F(Voices, NoVoiceFolderIsFatal)
{
    ASSERT_TRUE(make_folder((base + "\\voices").c_str()));
    write_text(base + "\\@file", "");
    EXPECT_EQ(fatal_message(scan_yomite_folders), u8("エラー:読みデータが入ったフォルダが見つかりません"));
    EXPECT_TRUE(g_yomite_names.empty());
    EXPECT_EQ(g_current_yomite, 0);
    EXPECT_TRUE(headless_main_window_destroyed());
}

TEST_F(Voices, SelectFindsThePrefixAndChecksEveryRequiredClipInOrder)
{
    const std::string voice = "読手ソ表";
    struct {
        const char* label;
        const char* prefix;                 // of the clips made
        std::vector<std::string> removed;  // of those clips
        std::vector<std::string> extra;    // more files in the folder
        const char* fatal;                 // with %s for the voice folder's path; null: usable
        const char* found_prefix;
    } cases[] = {
        {"complete, prefix before _000_2.ogg", "reader", {}, {}, nullptr, "reader"},
        {"with the prelude's upper verse", "reader", {}, {"reader_000_1.ogg"}, nullptr, "reader"},
        {"Japanese prefix", "ソ表", {}, {}, nullptr, "ソ表"},
        {"empty prefix", "", {}, {"speed.txt"}, nullptr, ""},
        {"lacks only card 100's lower verse", "v", {"v_100_2.ogg"}, {}, "エラー:[%s\\v_100_2.ogg]が見つかりません",
         "v"},
        {"two missing: the first checked is named", "v", {"v_100_2.ogg", "v_050_1.ogg"}, {},
         "エラー:[%s\\v_050_1.ogg]が見つかりません", "v"},
        {"upper verse checked before lower", "v", {"v_051_2.ogg", "v_051_1.ogg"}, {},
         "エラー:[%s\\v_051_1.ogg]が見つかりません", "v"},
        {"no prelude file", "v", {"v_000_2.ogg"}, {}, "エラー => [@読手ソ表\\*_000_2.ogg]が見つかりません", nullptr},
        {"prelude ending only in capitals", "v", {"v_000_2.ogg"}, {"v_000_2.OGG"},
         "エラー : <@読手ソ表\\*_000_2.ogg>が見つかりません", nullptr},
        {"prelude ending in mixed case", "v", {"v_000_2.ogg"}, {"v_000_2.Ogg"},
         "エラー : <@読手ソ表\\*_000_2.ogg>が見つかりません", nullptr},
        // ダ is 0x83 0x5F: its second byte looks like "_", but the name ends in "ダ000_2.ogg".
        {"a second byte is no underscore", "v", {"v_000_2.ogg"}, {"ダ000_2.ogg"},
         "エラー => [@読手ソ表\\*_000_2.ogg]が見つかりません", nullptr},
        // The prefix ends at the first exact ending, so the prelude itself is then missing.
        {"the ending twice", "a", {"a_000_2.ogg"}, {"a_000_2.ogg_000_2.ogg"},
         "エラー:[%s\\a_000_2.ogg]が見つかりません", "a"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        std::string folder = make_voice(base, voice, c.prefix, c.removed, c.extra);
        g_yomite_names = {"他", voice};
        g_current_yomite = 1;
        if (!c.fatal) {
            select_voice();
            EXPECT_TRUE(headless_shown_boxes().empty());
        } else {
            std::string want = c.fatal;
            size_t mark = want.find("%s");
            if (mark != std::string::npos) want.replace(mark, 2, folder);
            EXPECT_EQ(fatal_message(select_voice), u8(want));
        }
        if (c.found_prefix) {
            EXPECT_EQ(u8(g_clip_prefix), u8(c.found_prefix));
        }
    }
}

TEST_F(Voices, ClipPathsUseTheVoiceFolderAndItsPrefix)
{
    std::string folder = make_voice(base, "読手ソ表", "reader");
    g_yomite_names = {"読手ソ表"};
    g_current_yomite = 0;
    select_voice();
    struct {
        int card, kaminoku;
        const char* name;
    } cases[] = {{7, 1, "reader_007_1.ogg"}, {7, 0, "reader_007_2.ogg"}, {0, 1, "reader_000_1.ogg"},
                 {100, 2, "reader_100_1.ogg"}};
    for (auto& c : cases) {
        char path[PATH_SIZE];
        ASSERT_TRUE(clip_path(c.card, c.kaminoku, path));
        EXPECT_EQ(u8(path), u8(folder + "\\" + c.name));
    }
}

TEST_F(Voices, ThePrefixComesFromTheFirstMatchTheSearchGives)
{
    make_voice_folder(base, "v", {"a_000_2.ogg", "b_000_2.OGG"});
    g_yomite_names = {"v"};
    g_current_yomite = 0;
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(list_folder((base + "\\@v").c_str(), &entries));
    std::string first;
    for (const FolderEntry& e : entries)
        if (e.name == "a_000_2.ogg" || e.name == "b_000_2.OGG") {
            first = e.name;
            break;
        }
    std::string prefix;
    EXPECT_EQ(find_clip_prefix("v", &prefix), first == "a_000_2.ogg" ? PRELUDE_FOUND : PRELUDE_NOT_EXACT) << first;
    if (first == "a_000_2.ogg") {
        EXPECT_EQ(prefix, "a");
    }
}

// Windows cannot create the file without long-path support; the messages are the same there.
#ifndef _WIN32
TEST_F(Voices, APathTooLongForTheBuffersIsNamedInFullAsTooLong)
{
    // 200 bytes of voice name and 60 of prefix: the folder fits, the clip paths do not.
    std::string voice(200 - base.size(), 'v'), prefix(60, 'p');
    std::string folder = make_voice_folder(base, voice, {prefix + "_000_2.ogg"});
    g_yomite_names = {voice};
    g_current_yomite = 0;
    EXPECT_EQ(fatal_message(select_voice), u8("エラー:[" + folder + "\\" + prefix + "_000_2.ogg]のパスが長すぎます"));

    // A voice name that leaves no room even for the folder.
    std::string long_name(300, 'n');
    g_yomite_names = {long_name};
    EXPECT_EQ(fatal_message(select_voice), u8("エラー:[" + base + "\\@" + long_name + "]のパスが長すぎます"));
}
#endif

TEST_F(Voices, ChoosingAVoiceMovesTheCheckReloadsTablesAndReinitialisesOpenWindows)
{
    std::string a = make_voice(base, "A", "a");
    std::string b = make_voice(base, "B", "b");
    write_text(a + "\\replaygain.txt", "3_1 = 2.5\r\n");
    write_text(b + "\\replaygain.txt", "7_2 = -1.5\r\n");
    write_text(b + "\\pitch.txt", "7_1 = 0.5\r\n");
    write_text(b + "\\speed.txt", "0_2 = 3\r\n");
    set_default_yomite("A");
    scan_yomite_folders();
    select_voice();
    load_all_adjustments();
    ASSERT_EQ(g_working_tables[Volume][3][0], 2.5);
    int b_index = g_yomite_names[0] == "B" ? 0 : 1;

    WindowHandle volume = (WindowHandle)0x201, pitch = (WindowHandle)0x202, speed = (WindowHandle)0x203;
    g_adjustment_windows[Volume] = volume;
    g_adjustment_windows[Pitch] = pitch;
    g_adjustment_windows[Speed] = speed;
    g_working_tables[Pitch][9][0] = 4.0;  // an unsaved edit
    choose_voice_command(COMMAND_FIRST_VOICE + b_index);

    EXPECT_EQ(g_current_yomite, b_index);
    EXPECT_EQ(g_clip_prefix, "b");
    EXPECT_TRUE(menu_item_checked(COMMAND_FIRST_VOICE + b_index));
    EXPECT_FALSE(menu_item_checked(COMMAND_FIRST_VOICE + 1 - b_index));
    EXPECT_EQ(g_working_tables[Volume][3][0], 0.0);
    EXPECT_EQ(g_working_tables[Volume][7][1], -1.5);
    EXPECT_EQ(g_working_tables[Pitch][7][0], 0.5);
    EXPECT_EQ(g_working_tables[Pitch][9][0], 0.0);
    EXPECT_EQ(g_working_tables[Speed][0][1], 3.0);
    EXPECT_EQ(headless_init_dialogs(), (std::vector<WindowHandle>{volume, pitch, speed}));
    EXPECT_TRUE(headless_refreshes().empty());
    EXPECT_TRUE(headless_shown_boxes().empty());

    // Back to A with the pitch window closed: only the open ones are asked.
    g_adjustment_windows[Pitch] = nullptr;
    choose_voice_command(COMMAND_FIRST_VOICE + 1 - b_index);
    EXPECT_EQ(g_clip_prefix, "a");
    EXPECT_EQ(g_working_tables[Volume][3][0], 2.5);
    EXPECT_TRUE(menu_item_checked(COMMAND_FIRST_VOICE + 1 - b_index));
    EXPECT_FALSE(menu_item_checked(COMMAND_FIRST_VOICE + b_index));
    EXPECT_EQ(headless_init_dialogs(), (std::vector<WindowHandle>{volume, pitch, speed, volume, speed}));
}

TEST_F(Voices, CommandsThatNameNoVoiceAreIgnored)
{
    make_voice(base, "A", "a");
    make_voice(base, "B", "b");
    scan_yomite_folders();
    select_voice();
    g_adjustment_windows[Volume] = (WindowHandle)0x201;
    std::vector<std::string> menu = voice_menu();
    for (int command : std::vector<int>{COMMAND_CHECK_VOICES, COMMAND_FIRST_VOICE + 2, COMMAND_LAST_VOICE, COMMAND_LAST_VOICE + 1}) {
        choose_voice_command(command);
        EXPECT_EQ(g_current_yomite, 0) << command;
        EXPECT_EQ(voice_menu(), menu) << command;
    }
    EXPECT_TRUE(headless_init_dialogs().empty());
}

TEST_F(Voices, ChoosingAnIncompleteVoiceIsFatal)
{
    make_voice(base, "A", "a");
    std::string b = make_voice(base, "B", "b", {"b_033_2.ogg"});
    scan_yomite_folders();
    int b_index = g_yomite_names[0] == "B" ? 0 : 1;
    EXPECT_EQ(fatal_message([&] { choose_voice_command(COMMAND_FIRST_VOICE + b_index); }),
              u8("エラー:[" + b + "\\b_033_2.ogg]が見つかりません"));
}

TEST_F(Voices, TheGeneratedTestVoiceIsComplete)
{
    install_test_voice(base, "テスト");
    scan_yomite_folders();
    select_voice();
    EXPECT_EQ(g_clip_prefix, "tv");
    EXPECT_TRUE(headless_shown_boxes().empty());
}

}  // namespace

// A folder whose name has a character without a Shift-JIS form is not a voice: "@a¥b" once
// became the voice "a\\b", whose files lie in a folder that does not exist.
TEST_F(Voices, AFolderWhoseNameHasNoShiftJisFormIsNoVoice)
{
    ASSERT_TRUE(make_folder_with_system_name(base, u8"@a\u00A5b"));
    ASSERT_TRUE(make_folder_with_system_name(base, u8"@wave\u301Cdash"));
    make_voice(base, "読手", "v");
    scan_yomite_folders();
    EXPECT_EQ(g_yomite_names, std::vector<std::string>{"読手"});
    EXPECT_TRUE(headless_shown_boxes().empty());
}

// Alone, such a folder leaves the program without a voice; the fatal log names it readably.
TEST_F(Voices, AFolderWhoseNameHasNoShiftJisFormIsListedReadablyInTheLog)
{
    ASSERT_TRUE(make_folder_with_system_name(base, u8"@a\u00A5b"));
    EXPECT_EQ(fatal_message(scan_yomite_folders), u8("エラー:読みデータが入ったフォルダが見つかりません"));
    std::string log = read_text(g_app_paths.log_path);
    EXPECT_NE(log.find(" -@a<U+00A5>b\r\n"), std::string::npos) << shown(log);
    EXPECT_EQ(log.find("@a\\b"), std::string::npos) << shown(log);
}
