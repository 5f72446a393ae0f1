// Kimariji text: parsing into per-card flags, formatting back into the shortest text, and the
// card order of formatted text.
//
// Everything works on the CP932 bytes as they stand. Kimariji are hiragana, two bytes a syllable
// with the lead byte 0x82; the text the user types may hold anything, and is cut and compared
// byte by byte without decoding it.
#include "cards/kimariji_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

const char FIRST_SYLLABLE_ORDER[] = "むすめふさほせうつしもゆいちひきはやよかみたこおわなあ";

const BuiltinGroup BUILTIN_GROUPS[BUILTIN_GROUP_COUNT] = {
    // The cards whose first syllable begins exactly one, two, three and four cards.
    {"一", 7, {18, 22, 57, 70, 77, 81, 87}},
    {"二", 10, {13, 23, 37, 40, 46, 65, 66, 71, 74, 100}},
    {"三", 12, {15, 17, 21, 33, 35, 42, 50, 61, 63, 75, 91, 99}},
    {"四", 16, {2, 6, 9, 28, 32, 47, 48, 51, 59, 62, 67, 83, 85, 93, 96, 98}},
    // The five colours of twenty cards each, which together make the hundred.
    {"赤", 20, {1, 4, 13, 16, 22, 28, 34, 40, 48, 51, 58, 65, 66, 72, 73, 80, 83, 84, 86, 97}},
    {"青", 20, {3, 5, 6, 12, 14, 24, 30, 31, 50, 57, 61, 62, 69, 70, 74, 75, 76, 82, 91, 100}},
    {"黄", 20, {2, 7, 10, 18, 32, 33, 37, 39, 46, 47, 55, 60, 78, 79, 81, 85, 87, 89, 94, 96}},
    {"緑", 20, {8, 9, 11, 15, 17, 20, 23, 26, 29, 35, 36, 38, 41, 42, 54, 59, 68, 71, 92, 93}},
    {"橙", 20, {19, 21, 25, 27, 43, 44, 45, 49, 52, 53, 56, 63, 64, 67, 77, 88, 90, 95, 98, 99}},
};

// Whether a byte ends a token. 0x81 and 0x40 are the two bytes of the full-width space; each
// separates on its own, so the at sign does too, and the lead byte of a full-width symbol such
// as 「、」 ends the token before it while its second byte starts the next one (which then
// rarely matches anything). The text is never decoded, so this stays byte-wise on purpose.
static bool is_separator(unsigned char b)
{
    return b == 0x2C || b == 0x20 || b == 0x09 || b == 0x0D || b == 0x0A || b == 0x81 || b == 0x40;
}

// Sets the flags of the cards one token selects: a built-in group named by the whole token, and
// every card whose kimariji begins with the token or with which the token begins.
static void select_token(const char* token, size_t n, int32_t* flags)
{
    for (const BuiltinGroup& group : BUILTIN_GROUPS)
        if (strlen(group.name) == n && memcmp(group.name, token, n) == 0)
            for (int32_t i = 0; i < group.count; ++i) flags[group.cards[i]] = 1;
    for (int32_t c = 1; c <= CARD_COUNT; ++c) {
        const char* k = CARD_TABLE[c - 1];
        if (memcmp(token, k, std::min(n, strlen(k))) == 0) flags[c] = 1;
    }
}

int32_t parse_kimariji_list(const char* text, int32_t* flags)
{
    int32_t scratch[CARD_COUNT + 1];
    if (!flags) flags = scratch;
    for (int32_t c = 1; c <= CARD_COUNT; ++c) flags[c] = 0;

    const char* p = text ? text : "";
    for (;;) {
        while (*p != '\0' && is_separator((unsigned char)*p)) ++p;
        const char* token = p;
        while (*p != '\0' && !is_separator((unsigned char)*p)) ++p;
        if (p == token) break;  // only the terminator is left
        select_token(token, (size_t)(p - token), flags);
    }

    int32_t count = 0;
    for (int32_t c = 1; c <= CARD_COUNT; ++c)
        if (flags[c]) ++count;
    return count;
}

// The position of a kimariji's first syllable in FIRST_SYLLABLE_ORDER (0..26), or -1.
static int32_t first_syllable_rank(const char* kimariji)
{
    for (int32_t i = 0; FIRST_SYLLABLE_ORDER[2 * i] != '\0'; ++i)
        if (FIRST_SYLLABLE_ORDER[2 * i] == kimariji[0] && FIRST_SYLLABLE_ORDER[2 * i + 1] == kimariji[1]) return i;
    return -1;
}

bool compare_kimariji(int32_t a, int32_t b)
{
    const char* ka = CARD_TABLE[a - 1];
    const char* kb = CARD_TABLE[b - 1];
    int32_t ra = first_syllable_rank(ka), rb = first_syllable_rank(kb);
    if (ra != rb) return ra < rb;
    return strcmp(ka, kb) < 0;  // strcmp compares the bytes as unsigned char
}

// Whether every card whose kimariji begins with the first n bytes of prefix is flagged.
static bool all_flagged_with_prefix(const char* prefix, size_t n, const int32_t* flags)
{
    for (int32_t c = 1; c <= CARD_COUNT; ++c) {
        const char* k = CARD_TABLE[c - 1];
        if (strlen(k) >= n && memcmp(k, prefix, n) == 0 && !flags[c]) return false;
    }
    return true;
}

// The byte length of a flagged card's token: its shortest leading whole syllables that select
// only flagged cards. The whole kimariji always does, since no other kimariji begins with it.
// A direct count over the hundred for every length: at most 6 x 100 comparisons a card.
static size_t token_length(int32_t card, const int32_t* flags)
{
    const char* k = CARD_TABLE[card - 1];
    size_t length = strlen(k);
    for (size_t n = 2; n < length; n += 2)
        if (all_flagged_with_prefix(k, n, flags)) return n;
    return length;
}

void format_kimariji_list(std::string& out, const int32_t* flags)
{
    out.clear();
    std::vector<int32_t> selected;
    for (int32_t c = 1; c <= CARD_COUNT; ++c)
        if (flags[c]) selected.push_back(c);
    std::sort(selected.begin(), selected.end(), compare_kimariji);

    // The cards that share a shortened token are adjacent in this order (they share its leading
    // bytes and so its first syllable), so comparing with the previous token writes each once.
    std::string previous;
    for (int32_t c : selected) {
        std::string token(CARD_TABLE[c - 1], token_length(c, flags));
        if (token == previous) continue;
        if (!out.empty()) out += ',';
        out += token;
        previous = token;
    }
}
