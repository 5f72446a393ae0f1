// Kimariji text as a user types it into a card set: the input is the text (up to its first NUL
// byte, as the program passes it). It is parsed into the cards it selects and formatted back.
//
// Invariants: the count is the number of flags set, each flag is 0 or 1, the count alone is the
// same; the formatted text selects exactly the same cards and is empty only for no card.
#include <cstring>
#include <string>

#include "cards/card_table.h"
#include "cards/kimariji_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzz_text(data, size);
    int32_t flags[CARD_COUNT + 1] = {};
    int32_t count = parse_kimariji_list(text.c_str(), flags);
    int32_t set = 0;
    for (int32_t card = 1; card <= CARD_COUNT; card++) {
        fuzz_expect(flags[card] == 0 || flags[card] == 1, "a flag is 0 or 1");
        set += flags[card];
    }
    fuzz_expect(count == set, "the count is the number of cards selected");
    fuzz_expect(parse_kimariji_list(text.c_str(), nullptr) == count, "the count alone is the same");

    std::string formatted;
    format_kimariji_list(formatted, flags);
    fuzz_expect(formatted.empty() == (count == 0), "the text is empty only for no card");
    int32_t again[CARD_COUNT + 1] = {};
    fuzz_expect(parse_kimariji_list(formatted.c_str(), again) == count, "the formatted text selects as many cards");
    // The same cards give the same text, so the text also formats to itself.
    fuzz_expect(memcmp(again + 1, flags + 1, CARD_COUNT * sizeof(int32_t)) == 0, "the formatted text selects the same cards");
    return 0;
}
