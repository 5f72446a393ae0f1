// yomilist.txt and yominum.txt as a user may leave them: the input is taken as both files. The
// order and the position are read as at start-up, then written the program's way and read again.
//
// Invariants: the order holds only cards 1..100, each at most once; written as the program
// writes it ("%03d" and CR LF per card) it reads back the same; the position is not negative and
// reads back as it was saved; with every card in the set, the card at each position has that
// position.
#include <cstdio>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "cards/card_table.h"
#include "cards/reading_order.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_reset();
    memory_file_put(g_app_paths.order_path, data, size);
    memory_file_put(g_app_paths.position_path, data, size);

    load_order();
    const std::vector<int32_t> order = g_reading_order;
    bool seen[CARD_COUNT + 1] = {};
    std::string written;
    for (int32_t card : order) {
        fuzz_expect(card >= 1 && card <= CARD_COUNT, "the order holds only cards");
        fuzz_expect(!seen[card], "the order holds a card at most once");
        seen[card] = true;
        char record[8];
        snprintf(record, sizeof record, "%03d\r\n", card);
        written += record;
    }
    memory_file_put(g_app_paths.order_path, written.data(), written.size());
    load_order();
    fuzz_expect(g_reading_order == order, "the order reads back as written");

    for (int32_t card = 1; card <= CARD_COUNT; card++) g_in_set_flags[card] = 1;
    g_in_set_count = CARD_COUNT;
    for (int32_t position = 1; position <= int32_t(order.size()); position++)
        fuzz_expect(card_to_position(position_to_card(position)) == position - 1, "a card stands at its position");

    load_position();
    const int32_t position = g_reading_position;
    fuzz_expect(position >= 0, "the position is not negative");
    fuzz_expect(save_position(position) == 1, "the position is saved");
    load_position();
    fuzz_expect(g_reading_position == position, "the position reads back as saved");
    return 0;
}
