// Starting the program: the reading order and position it finds or makes, the title it shows,
// and the refusal of a second copy.
#include <algorithm>

#include "program_steps.h"
#include "program_test.h"
#include "window_texts.h"
#include "x11_desktop.h"

typedef ProgramTest StartUp;

// A card set of the seven cards with a one-syllable kimariji (18, 22, 57, 70, 77, 81, 87).
static const char ONE_SYLLABLE_SET[] = "FUDASET = 0:一字決まり:一\n";

TEST_F(StartUp, OrderAndPositionFoundOrMadeAndShownInTheTitle)
{
    const std::string kept_order = order_file({42, 7, 99});
    struct Case {
        const char* name;
        const char* config;     // config.txt, "" for none
        bool order_exists;      // yomilist.txt kept_order and yominum.txt "042" beside the program
        const char* title_end;  // after "ひなれこた ( "
    } cases[] = {
        // A first start shuffles a new order and starts at position 0.
        {"first-start", "", false, "0 / 100 ) "},
        {"first-start-with-card-set", ONE_SYLLABLE_SET, false, "0 / 7 ) 一字決まり"},
        // Later starts go on where the last one stopped.
        {"restart", "", true, "42 / 100 ) "},
        // A position beyond the card set's end starts the game again (not saved until a step).
        {"restart-with-smaller-card-set", ONE_SYLLABLE_SET, true, "0 / 7 ) 一字決まり"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder = make_test_folder(c.name);
        install_test_voice(folder.program);
        if (*c.config) write_sjis_lines(folder.program / "config.txt", c.config);
        if (c.order_exists) {
            write_file(folder.program / "yomilist.txt", kept_order);
            write_file(folder.program / "yominum.txt", "042");
        }
        RunningProgram program = start_main_window(folder);
        if (program.window.empty()) continue;
        EXPECT_EQ(window_title(program.window), std::string("ひなれこた ( ") + c.title_end);
        EXPECT_EQ(read_button_text(), "詠む");

        std::string order = read_file(folder.program / "yomilist.txt");
        if (c.order_exists) {
            EXPECT_EQ(order, kept_order);
            EXPECT_EQ(read_file(folder.program / "yominum.txt"), "042");
        } else {
            ASSERT_EQ(order.size(), 500u);
            for (size_t at = 0; at < order.size(); at += 5) {
                EXPECT_TRUE(isdigit(order[at]) && isdigit(order[at + 1]) && isdigit(order[at + 2]))
                    << "record " << at / 5;
                EXPECT_EQ(order.substr(at + 3, 2), "\r\n") << "record " << at / 5;
            }
            std::vector<int> cards = cards_of_order_file(order);
            std::sort(cards.begin(), cards.end());
            for (int i = 0; i < 100; i++) EXPECT_EQ(cards[(size_t)i], i + 1) << "not a permutation of 1..100";
            EXPECT_EQ(read_file(folder.program / "yominum.txt"), "000");
        }
        // For a person to look at once: the main window as the program draws it.
        if (std::string(c.name) == "first-start-with-card-set")
            screenshot(program.window, (e2e_work_dir() / "main-window.png").string());
        end_wine_session();
    }
}

TEST_F(StartUp, SecondCopyIsRefusedAndTheFirstKeepsRunning)
{
    TestFolder folder = make_test_folder();
    install_test_voice(folder.program);
    RunningProgram first = start_main_window(folder);
    ASSERT_NE(first.window, "");

    Program second = start_program(folder);
    std::string box = wait_for_message_box("(・◇・)", "ひなれこた はすでに起動しています");
    ASSERT_NE(box, "");
    EXPECT_TRUE(is_running(second)) << "the second copy ended before its message was answered";
    press_keys(box, {"Return"});
    ASSERT_TRUE(wait_for_exit(second, EXIT_WAIT)) << "the second copy did not end";
    EXPECT_EQ(second.exit_code, 0);

    EXPECT_TRUE(is_running(first.process));
    EXPECT_EQ(visible_windows(MAIN_WINDOW_NAME), std::vector<std::string>{first.window});
    EXPECT_EQ(window_title(first.window), main_title(0, 100));
}
