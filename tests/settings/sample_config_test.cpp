// The commented config.txt that comes with the program: a player who unpacks it and starts the
// program must see no message, get the program's own defaults apart from the demo voice and the
// card sets it names, and be able to let the program rewrite it (the card-set editor, the menu
// choices that keep their setting) without losing its explanations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/program.h"
#include "base/app_paths.h"
#include "base/current_voice.h"
#include "base/settings.h"
#include "cards/card_set_file.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/kimariji_text.h"
#include "cards/reading_order.h"
#include "platform/headless/menu.h"
#include "platform/headless/message_box.h"
#include "platform/headless/process.h"
#include "platform/text.h"
#include "settings/config_file.h"
#include "support/program_harness.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

// The sample as the program folder holds it: Shift-JIS with CR LF.
std::string sample_text() { return read_text(fixture_path("sample-config.txt")); }

// A fresh program folder whose config.txt is the sample; the executable lies in the folder.
std::string folder_with_sample(const char* name)
{
    std::string dir = reset_program_state(name);
    write_text(g_app_paths.config_path, sample_text());
    return dir;
}

// The lines of a text split after each line feed, line ends kept.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return lines;
}

// How many lines of the text set the key, as the program reads a line.
int lines_setting(const std::string& text, const std::string& key)
{
    int count = 0;
    for (const std::string& raw : lines_of(text)) count += config_line_key(raw) == key;
    return count;
}

// The text with its one occurrence of `from` replaced by `to` (the test fails without one).
std::string replaced(const std::string& text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << shown(from);
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << shown(from) << " more than once";
    if (at == std::string::npos) return text;
    return text.substr(0, at) + to + text.substr(at + from.size());
}

// The cards a kimariji text selects, by number.
std::vector<int32_t> cards_of(const std::string& text)
{
    int32_t flags[CARD_COUNT + 1] = {};
    parse_kimariji_list(text.c_str(), flags);
    std::vector<int32_t> cards;
    for (int32_t card = 1; card <= CARD_COUNT; card++)
        if (flags[card]) cards.push_back(card);
    return cards;
}

std::vector<int32_t> all_cards()
{
    std::vector<int32_t> cards;
    for (int32_t card = 1; card <= CARD_COUNT; card++) cards.push_back(card);
    return cards;
}

std::vector<int32_t> group_cards(const char* name)
{
    for (const BuiltinGroup& group : BUILTIN_GROUPS)
        if (strcmp(group.name, name) == 0) return std::vector<int32_t>(group.cards, group.cards + group.count);
    ADD_FAILURE() << "no group " << u8(name);
    return {};
}

std::vector<int32_t> sorted_union(std::vector<int32_t> a, const std::vector<int32_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    return a;
}

class SampleConfig : public ::testing::Test {
protected:
    void TearDown() override { reset_program_state("sample-config-end"); }
};

}  // namespace

// The file is what Notepad and the program read: Shift-JIS text with every line ended by CR LF.
TEST_F(SampleConfig, IsShiftJisWithCrLfLineEnds)
{
    std::string text = sample_text();
    ASSERT_FALSE(text.empty());
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "a line feed without CR at byte " << i;
        } else if (text[i] == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "a CR without line feed at byte " << i;
        }
    }
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the last line ends like every other";
    // Every byte belongs to a Shift-JIS character: the text goes through UTF-8 and back unchanged.
    EXPECT_EQ(utf8_to_sjis(sjis_to_utf8(text)), text);
    // The Japanese is Shift-JIS (this source's literals are compiled into code page 932), not UTF-8.
    EXPECT_NE(text.find("FUDASET = 1:百枚:"), std::string::npos);
    EXPECT_NE(text.find("// ひなれこた の設定ファイル"), std::string::npos);
}

// Loading shows nothing, and every setting but the voice is the program's default, each key
// given by exactly one line of the sample.
TEST_F(SampleConfig, LoadsWithoutAMessageAndGivesTheDefaults)
{
    folder_with_sample("sample-config-load");
    std::string text = sample_text();
    load_config();
    EXPECT_TRUE(headless_shown_boxes().empty()) << u8(headless_shown_boxes()[0].text);

    const Settings defaults;
    const Settings& got = g_settings;
    struct Real {
        const char* key;
        double Settings::*field;
    } reals[] = {
        {"THRESHOLD", &Settings::threshold},
        {"SIMONOKU_FADEOUT", &Settings::simonoku_fadeout},
        {"KAMINOKU_FADEIN", &Settings::kaminoku_fadein},
        {"MA_SIMONOKU", &Settings::ma_simonoku},
        {"BUTTON_TO_READ", &Settings::button_to_read},
        {"ANKI_MINUTES", &Settings::anki_minutes},
        {"ANKI_SIGNAL_MINUTES", &Settings::anki_signal_minutes},
    };
    for (const Real& r : reals) {
        EXPECT_EQ(got.*r.field, defaults.*r.field) << r.key;
        EXPECT_EQ(lines_setting(text, r.key), 1) << r.key;
    }
    struct Integer {
        const char* key;
        int32_t Settings::*field;
    } integers[] = {
        {"DEFAULT_AUTOREAD", &Settings::default_autoread},
        {"DEFAULT_FUDASET_INDEX", &Settings::default_fudaset_index},
        {"KARAFUDA", &Settings::karafuda},
        {"KARAFUDA_TOMOFUDA", &Settings::karafuda_tomofuda},
        {"JOKA_REPEAT", &Settings::joka_repeat},
    };
    for (const Integer& i : integers) {
        EXPECT_EQ(got.*i.field, defaults.*i.field) << i.key;
        EXPECT_EQ(lines_setting(text, i.key), 1) << i.key;
    }
    // The one value set on purpose: the demo voice that comes with the program.
    EXPECT_STREQ(got.default_yomite, "demo");
    EXPECT_EQ(lines_setting(text, "DEFAULT_YOMITE"), 1);
    EXPECT_EQ(lines_setting(text, "FUDASET"), 3);
}

// The three sets, in order, with what each selects; the lines stand in the program's own block.
TEST_F(SampleConfig, CardSetsSelectTheCardsTheirTitlesPromise)
{
    folder_with_sample("sample-config-sets");
    load_config();
    struct Set {
        const char* title;
        bool locked;
        std::vector<int32_t> cards;
    } want[] = {
        {"百枚", true, all_cards()},
        {"一字決まりとうつしもゆ", false, sorted_union(group_cards("一"), group_cards("二"))},
        {"大山札", false, {11, 15, 31, 50, 64, 76}},
    };
    ASSERT_EQ(g_fudaset_list.size(), sizeof want / sizeof want[0]);
    for (size_t i = 0; i < g_fudaset_list.size(); i++) {
        const Fudaset& set = g_fudaset_list[i];
        SCOPED_TRACE(u8(want[i].title));
        EXPECT_EQ(set.title, want[i].title) << u8(set.title);
        EXPECT_EQ(set.locked, want[i].locked);
        EXPECT_EQ(cards_of(set.kimariji_text), want[i].cards) << u8(set.kimariji_text);
        EXPECT_EQ(parse_kimariji_list(set.kimariji_text.c_str(), nullptr), (int32_t)want[i].cards.size());
    }
    EXPECT_EQ(want[1].cards.size(), 17u);
    EXPECT_EQ(g_settings.default_fudaset_index, 0);

    // The block closes the file, as the program writes it, so that nothing after it is lost.
    std::vector<std::string> lines = lines_of(sample_text());
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[lines.size() - 6], std::string(CARD_SET_BLOCK_BEGIN) + "\r\n");
    EXPECT_EQ(lines[lines.size() - 5], "DEFAULT_FUDASET_INDEX = 0\r\n");
    EXPECT_EQ(lines.back(), std::string(CARD_SET_BLOCK_END) + "\r\n");
}

// The whole start with the sample and two voices: no message, the demo voice chosen whichever
// voice the folder lists first, the first set active with its title, config.txt untouched.
TEST_F(SampleConfig, StartsTheProgramWithTheDemoVoiceAndTheFirstSet)
{
    std::string dir = folder_with_sample("sample-config-start");
    reset_program_harness();
    install_test_voice(dir, "test");
    install_test_voice(dir, "demo");
    headless_set_executable(dir + "\\hinarekota.exe");
    std::string title, voice;
    std::vector<std::string> set_items;
    harness_set_loop([&] {
        title = window_title();
        voice = current_yomite_name();
        for (const HeadlessMenuItem& item : headless_menu()[1].popup[0].popup)
            set_items.push_back(item.separator ? "-" : u8(item.text) + (item.checked ? " *" : ""));
        return 0;
    });
    EXPECT_EQ(run_program(), 0);

    EXPECT_TRUE(headless_shown_boxes().empty()) << u8(headless_shown_boxes()[0].text);
    EXPECT_TRUE(headless_error_lines().empty());
    EXPECT_EQ(voice, "demo");
    EXPECT_EQ(title, u8("ひなれこた ( 0 / 100 ) 百枚"));
    EXPECT_EQ(set_items, (std::vector<std::string>{u8("百枚 *"), u8("一字決まりとうつしもゆ"), u8("大山札"), "-",
                                                   u8("追加/削除(&S)"), u8("決まり字で入力(&K)\tCtrl+K")}));
    EXPECT_EQ(read_text(g_app_paths.config_path), sample_text()) << "the start writes nothing into config.txt";
}

// The program's own rewrites keep every explanation: the card-set editor's OK rewrites only the
// block, and a menu choice kept in config.txt only its own line.
TEST_F(SampleConfig, TheProgramsRewritesKeepItsExplanations)
{
    folder_with_sample("sample-config-rewrite");
    load_config();
    const std::string sample = sample_text();

    save_card_sets();
    EXPECT_EQ(read_text(g_app_paths.config_path), sample) << "the block is already in the program's form";

    g_fudaset_list.push_back({"新規3", "あき", false});
    g_settings.default_fudaset_index = 3;
    save_card_sets();
    std::string want = replaced(sample, "DEFAULT_FUDASET_INDEX = 0\r\n", "DEFAULT_FUDASET_INDEX = 3\r\n");
    want = replaced(want, "//fudaset_end\r\n", "FUDASET = 0:新規3:あき\r\n//fudaset_end\r\n");
    EXPECT_EQ(read_text(g_app_paths.config_path), want);

    struct Choice {
        const char* key;
        const char* value;
        const char* line_before;
        const char* line_after;
    } choices[] = {
        {"KARAFUDA", "25", "KARAFUDA = 0\r\n", "KARAFUDA = 25\r\n"},
        {"JOKA_REPEAT", "1", "JOKA_REPEAT = 0\r\n", "JOKA_REPEAT = 1\r\n"},
    };
    for (const Choice& c : choices) {
        write_text(g_app_paths.config_path, sample);
        ASSERT_TRUE(save_setting(c.key, c.value)) << c.key;
        EXPECT_EQ(read_text(g_app_paths.config_path), replaced(sample, c.line_before, c.line_after)) << c.key;
    }
    EXPECT_TRUE(headless_shown_boxes().empty());
}
