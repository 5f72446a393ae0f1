/*
 * Checks how choosing a card set changes the shared program state: the flags and count of cards in
 * the set, the reading position, the window title and the card-set popup. Each test resets that
 * state and installs a fake settings menu first, since the set functions work on globals and on
 * that menu. Two tests pass a set's text straight to select_card_set; the other two go through
 * build_set_menu, which takes the set list and the default index and activates a set. Expected
 * values are written out by hand, except in random mode, where a second generator with the same
 * seed predicts the draws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/random.h"
#include "cards/reading_order.h"
#include "platform/headless/menu.h"
#include "support/program_state.h"
#include "support/test_support.h"

// The settings menu as the program's resources define it: the card-set popup holding only the
// editor item, then auto-read and random reading.
static void make_settings_menu(bool random_mode)
{
    // The items are copied by value into their parents, so each one must be complete before it is
    // added: the editor item goes into sets before sets goes into settings.
    HeadlessMenuItem editor, sets, auto_read, random_read, settings;
    editor.command = COMMAND_SET_EDITOR;
    sets.popup.push_back(editor);
    auto_read.command = COMMAND_AUTO_READ;
    random_read.command = COMMAND_RANDOM_READ;
    random_read.checked = random_mode;
    settings.popup = {sets, auto_read, random_read};
    headless_menu() = {settings};
}

// The card-set popup as "title*" (checked), "title", "-" (separator) and "#2051".
static std::vector<std::string> set_popup()
{
    // popup[0].popup[0] relies on the layout from make_settings_menu, with the card-set popup
    // first in the settings menu. A set's entry also carries its command, so a checked second set
    // reads "赤札*@2053".
    std::vector<std::string> items;
    for (const HeadlessMenuItem& item : headless_menu()[0].popup[0].popup) {
        if (item.separator)
            items.push_back("-");
        else if (item.command == COMMAND_SET_EDITOR)
            items.push_back("#2051");
        else
            items.push_back(u8(item.text) + (item.checked ? "*" : "") + "@" + std::to_string(item.command));
    }
    return items;
}

static void set_list(std::vector<Fudaset> sets) { g_fudaset_list = std::move(sets); }

TEST(CardSets, ChoosingASetKeepsOrResetsThePosition)
{
    reset_program_state("select");
    make_settings_menu(false);
    // The position survives when the new set has at least that many cards and otherwise drops to
    // 0: from 30, a set of 20 gives 0 and a set of 60 keeps 30.
    struct {
        const char* text;
        int32_t count;
        int32_t position;  // from 30
    } cases[] = {
        {"赤", 20, 0}, {"赤 青 黄", 60, 30}, {"赤 青 黄 緑", 80, 30}, {"xyz", 0, 0},
    };
    for (auto& c : cases) {
        g_reading_position = 30;
        // A marker order that no shuffle of the full deck would give, so the check below shows
        // that choosing a set leaves the order alone.
        g_reading_order = {5, 6};
        select_card_set(c.text);
        EXPECT_EQ(g_in_set_count, c.count) << u8(c.text);
        EXPECT_EQ(g_reading_position, c.position) << u8(c.text);
        EXPECT_EQ(window_title(), u8("ひなれこた ( ") + std::to_string(c.position) + " / " + std::to_string(c.count) + " ) ");
        EXPECT_EQ(g_reading_order, (std::vector<int32_t>{5, 6}));
    }
    EXPECT_EQ(g_in_set_flags[1], 0);
    EXPECT_FALSE(file_exists(g_app_paths.position_path));  // a set change is not saved
}

TEST(CardSets, RandomModeDrawsANewPositionAndNextPosition)
{
    reset_program_state("select-random");
    make_settings_menu(true);
    struct {
        const char* text;
        uint32_t count;
    } cases[] = {{"赤", 20}, {"む", 1}, {"xyz", 0}, {"一 二 三 四 赤 青 黄 緑 橙", 100}};
    seed_random(31);
    // Runs in step with the program's generator, so one draw too many or too few in any case would
    // also upset the cases after it.
    std::mt19937 reference(31);
    for (auto& c : cases) {
        g_reading_position = 3;
        select_card_set(c.text);
        // The position is drawn before the next position, each as remainder plus one, giving 1 to
        // count. Sets of one card or none use up no draw and give 1, even for "xyz", which matches
        // nothing.
        int32_t position = c.count > 1 ? (int32_t)((uint32_t)reference() % c.count) + 1 : 1;
        int32_t next = c.count > 1 ? (int32_t)((uint32_t)reference() % c.count) + 1 : 1;
        EXPECT_EQ(g_reading_position, position) << u8(c.text);
        EXPECT_EQ(g_next_position, next) << u8(c.text);
    }
}

TEST(CardSets, MenuHoldsOneCheckedItemPerSetAboveTheEditorItem)
{
    reset_program_state("menu");
    make_settings_menu(false);
    set_list({{"全札", "一 二 三 四 赤 青 黄 緑 橙", true}, {"赤札", "赤", false}, {"あ札", "あ", false}});
    g_settings.default_fudaset_index = 1;
    g_reading_position = 15;

    build_set_menu();
    EXPECT_EQ(g_active_set_index, 1);
    EXPECT_EQ(g_in_set_count, 20);
    EXPECT_EQ(g_reading_position, 15);
    EXPECT_EQ(window_title(), u8("ひなれこた ( 15 / 20 ) 赤札"));
    EXPECT_EQ(set_popup(), (std::vector<std::string>{u8("全札@2052"), u8("赤札*@2053"), u8("あ札@2054"), "-", "#2051"}));

    // Choosing a set from the menu moves the check mark and the cards, not the default.
    choose_set_command(2054);
    // Position 15 still fits in the 16 cards of this set, so it is kept.
    EXPECT_EQ(g_active_set_index, 2);
    EXPECT_EQ(g_in_set_count, 16);
    EXPECT_EQ(g_reading_position, 15);
    EXPECT_EQ(window_title(), u8("ひなれこた ( 15 / 16 ) あ札"));
    EXPECT_EQ(set_popup(), (std::vector<std::string>{u8("全札@2052"), u8("赤札@2053"), u8("あ札*@2054"), "-", "#2051"}));
    EXPECT_EQ(g_settings.default_fudaset_index, 1);

    // A command past the last set does nothing.
    choose_set_command(2055);
    // Set commands count up from 2052, so with three sets 2054 is the last valid one and 2055 the
    // first past the end.
    choose_set_command(2150);
    EXPECT_EQ(g_active_set_index, 2);

    // The editor's OK: the menu is rebuilt and the default set is active again, checked.
    remove_set_menu();
    EXPECT_EQ(set_popup(), (std::vector<std::string>{"#2051"}));
    set_list({{"全札", "一 二 三 四 赤 青 黄 緑 橙", true}, {"青札", "青", false}});
    g_settings.default_fudaset_index = 0;
    build_set_menu();
    EXPECT_EQ(set_popup(), (std::vector<std::string>{u8("全札*@2052"), u8("青札@2053"), "-", "#2051"}));
    EXPECT_EQ(g_active_set_index, 0);
    EXPECT_EQ(g_in_set_count, 100);
    // A second round of removing and building must give the same popup, with no doubled entries or
    // separator.
    remove_set_menu();
    build_set_menu();
    EXPECT_EQ(set_popup(), (std::vector<std::string>{u8("全札*@2052"), u8("青札@2053"), "-", "#2051"}));
}

TEST(CardSets, DefaultIndexThatNamesNoSetFallsBack)
{
    // An index out of range activates the first set; without any set every card is read, and
    // the title shows no set name.
    struct {
        // Index 2 with two sets is the nearest value past the end. An active index of -1 means
        // that no set is active.
        int32_t index;
        size_t sets;
        int32_t active;
        int32_t count;
    } cases[] = {{5, 2, 0, 20}, {-1, 2, 0, 20}, {2, 2, 0, 20}, {1, 2, 1, 16}, {0, 0, -1, 100}, {3, 0, -1, 100}};
    for (auto& c : cases) {
        reset_program_state("fallback");
        make_settings_menu(false);
        std::vector<Fudaset> sets = {{"赤札", "赤", false}, {"あ札", "あ", false}};
        // Cuts the list down to the case's size: 2 keeps both sets, 0 leaves none.
        sets.resize(c.sets);
        set_list(sets);
        g_settings.default_fudaset_index = c.index;
        g_reading_position = 0;
        build_set_menu();
        EXPECT_EQ(g_active_set_index, c.active) << "index " << c.index << ", " << c.sets << " sets";
        EXPECT_EQ(g_in_set_count, c.count) << "index " << c.index << ", " << c.sets << " sets";
        // The test on c.active keeps this loop to the cases without sets. Card numbers start at 1,
        // so the flags are read from 1 to CARD_COUNT.
        for (int32_t card = 1; c.active < 0 && card <= CARD_COUNT; card++) EXPECT_EQ(g_in_set_flags[card], 1);
        if (c.active < 0) {
            EXPECT_EQ(window_title(), u8("ひなれこた ( 0 / 100 ) "));
            EXPECT_EQ(set_popup(), (std::vector<std::string>{"-", "#2051"}));
        }
    }
}
