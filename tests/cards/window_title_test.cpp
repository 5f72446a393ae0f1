// The main window's caption: the reading's title, after the memorisation countdown while it runs.
#include <gtest/gtest.h>

#include "cards/card_sets.h"
#include "cards/window_title.h"
#include "support/program_state.h"
#include "support/test_support.h"

// The countdown stands in front of whatever title is shown meanwhile, and its end leaves the
// title as it is then, not as it was when the countdown began.
TEST(WindowTitle, TheCountdownStandsInFrontOfTheTitleShownMeanwhile)
{
    reset_program_state("window-title");
    use_three_card_game(0, false, false);
    update_title(0);
    EXPECT_EQ(window_title(), u8("ひなれこた ( 0 / 3 ) "));
    set_title_countdown("暗記 14:59");
    EXPECT_EQ(window_title(), u8("暗記 14:59 ひなれこた ( 0 / 3 ) "));
    update_title(2);
    EXPECT_EQ(window_title(), u8("暗記 14:59 ひなれこた ( 2 / 3 ) "));
    set_title_countdown("");
    EXPECT_EQ(window_title(), u8("ひなれこた ( 2 / 3 ) "));
}
