// Moving the reading to a card from "早送り/巻戻し(&G)": the list of the hundred kimariji, the
// question for the chosen card, and what the next press of the read button reads.
#include <algorithm>
#include <set>

#include "program_steps.h"
#include "program_test.h"
#include "tool_window_steps.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest MoveDialog;

static const char CAPTION[] = "どの札まで移動しますか？";
enum { MOVE_LIST = 1301 };

// The order the tests read: 5, 17, 42, 22, 99, then the other cards in ascending order.
static const std::vector<int> ORDER_START = {5, 17, 42, 22, 99};

static std::string question_for(const std::string& kimariji)
{
    return "\"" + kimariji + "\"の下の句まで移動しますか？\r\n[いいえ]->\"" + kimariji +
           "\"の前の札の下の句まで移動\r\n[ｷｬﾝｾﾙ]->移動しない";
}

// The card whose kimariji a question names, from the window's list; 0 when none matches.
static int card_asked_about(const std::vector<ListItem>& items, const std::string& question)
{
    for (const ListItem& item : items)
        if (question == question_for(item.text)) return (int)item.data + 1;
    return 0;
}

static TestFolder program_folder(const std::string& config)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    write_file(folder.program / "yomilist.txt", order_file(ORDER_START));
    write_file(folder.program / "yominum.txt", "000");
    write_sjis_lines(folder.program / "config.txt", config);
    return folder;
}

TEST_F(MoveDialog, ArrowKeysAskAtEveryStepAndYesMakesTheCardTheOneReadLast)
{
    TestFolder folder = program_folder("MA_SIMONOKU = 0.5");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    // メニュ(&F) > 早送り/巻戻し(&G)
    std::string dialog = open_tool_window(program.window, {"alt+f", "g"}, CAPTION);
    ASSERT_NE(dialog, "");

    std::vector<ListItem> items = list_items(tool_window_texts(CAPTION), MOVE_LIST);
    ASSERT_EQ(items.size(), 100u);
    std::set<long long> cards;
    for (const ListItem& item : items) {
        EXPECT_NE(item.text, "");
        cards.insert(item.data);
        EXPECT_FALSE(item.selected) << item.text;
    }
    EXPECT_EQ(cards.size(), 100u);
    EXPECT_EQ(*cards.begin(), 0);
    EXPECT_EQ(*cards.rbegin(), 99);
    // For a person to look at: the window as the program draws it.
    screenshot(dialog, (e2e_work_dir() / "move-dialog.png").string());

    // The list has the focus: the arrow key selects an item, which raises the question.
    press_keys(dialog, {"Down"});
    ShownQuestion first = wait_for_question("確認");
    ASSERT_NE(first.window, "");
    int first_card = card_asked_about(items, first.text);
    EXPECT_NE(first_card, 0) << "the question names no listed card in both places: " << first.text;
    // Cancel: nothing moves and the window stays for another choice.
    press_keys(first.window, {"Escape"});
    ASSERT_TRUE(wait_until([] { return message_boxes().empty(); }, WINDOW_WAIT)) << "the question stayed";
    EXPECT_EQ(visible_windows(exact_name(CAPTION)), std::vector<std::string>{dialog});
    EXPECT_EQ(window_title(program.window), main_title(0, 100));

    press_keys(dialog, {"Down"});
    ShownQuestion second = wait_for_question("確認");
    ASSERT_NE(second.window, "");
    int card = card_asked_about(items, second.text);
    ASSERT_NE(card, 0) << "the question names no listed card in both places: " << second.text;
    EXPECT_NE(card, first_card) << "the arrow key did not move the selection";
    press_keys(second.window, {"y"});
    EXPECT_TRUE(tool_window_closes(CAPTION, WINDOW_WAIT)) << "Yes did not close the window";

    // Every card is in play: the position is the card's place in the order.
    std::vector<int> order = cards_of_order_file(order_file(ORDER_START));
    size_t place = (size_t)(std::find(order.begin(), order.end(), card) - order.begin());
    ASSERT_LT(place + 1, order.size()) << "card " << card << " is the last of the order; the test needs one after it";
    expect_title_becomes(program.window, main_title((int)place + 1, 100));
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), "000") << "the move was saved before a step";

    // The chosen card's lower verse, then the upper verse of the card after it.
    click_read_button(program.window);
    expect_title_becomes(program.window, main_title((int)place + 2, 100));
    expect_pair(wait_for_sounds(folder, CaptureMark(), 2), card, order[place + 1]);
    EXPECT_EQ(read_file(folder.program / "yominum.txt"), std::to_string(1000 + place + 2).substr(1));
}

TEST_F(MoveDialog, NoMakesTheCardTheOneReadNextAlsoForCardsOutsideTheSet)
{
    // The one-syllable cards: 22 is the only one among the first five of the order, then 18, 57,
    // 70, 77, 81 and 87 follow in the ascending rest.
    TestFolder folder = program_folder("MA_SIMONOKU = 0.5\nFUDASET = 0:一字決まり:一");
    RunningProgram program = start_main_window(folder);
    ASSERT_NE(program.window, "");
    EXPECT_EQ(window_title(program.window), main_title(0, 7, "一字決まり"));

    struct Move {
        const char* name;
        int card;             // chosen in the list, answered No
        int position;         // the title after the move
        int lower, upper;     // what the next press reads
        const char* saved;    // yominum.txt after that step
    } moves[] = {
        // 99 is not in the set: the in-set card before it (22) becomes the one read last.
        {"card outside the set", 99, 1, 22, 18, "002"},
        // The first card of the order: the game starts again with the prelude.
        {"first card of the order", 5, 0, 0, 22, "001"},
    };
    std::string saved = "000";
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        std::string dialog = open_tool_window(program.window, {"alt+f", "g"}, CAPTION);
        ASSERT_NE(dialog, "");
        ASSERT_TRUE(choose_list_item(MOVE_LIST, m.card - 1)) << "no item for card " << m.card;
        ShownQuestion question = wait_for_question("確認");
        ASSERT_NE(question.window, "");
        std::vector<ListItem> items = list_items(tool_window_texts(CAPTION), MOVE_LIST);
        EXPECT_EQ(card_asked_about(items, question.text), m.card) << question.text;
        press_keys(question.window, {"n"});
        EXPECT_TRUE(tool_window_closes(CAPTION, WINDOW_WAIT)) << "No did not close the window";
        expect_title_becomes(program.window, main_title(m.position, 7, "一字決まり"));
        EXPECT_EQ(read_file(folder.program / "yominum.txt"), saved) << "the move was saved before a step";

        CaptureMark mark = capture_mark(folder.audio);
        click_read_button(program.window);
        expect_title_becomes(program.window, main_title(m.position + 1, 7, "一字決まり"));
        expect_pair(wait_for_sounds(folder, mark, 2), m.lower, m.upper);
        saved = m.saved;
        EXPECT_EQ(read_file(folder.program / "yominum.txt"), saved);
    }
}
