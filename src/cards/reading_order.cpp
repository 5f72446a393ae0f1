#include "cards/reading_order.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "cards/card_sets.h"
#include "cards/card_table.h"
#include "cards/random.h"
#include "cards/window_title.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/window.h"

std::vector<int32_t> g_reading_order;
int32_t g_reading_position = -1;
int32_t g_next_position = -1;
bool g_next_chosen = false;
std::vector<DrawnCard> g_random_draws;

const char POSITION_NOT_SAVED[] = "エラー:[yominum.txt]を保存できませんでした\r\n読んだ位置は、次に起動したときには続きません。";

// Whether the player was told that the position cannot be saved, since the last save that
// worked: once is enough, not after every step.
static bool g_position_failure_told = false;

void reset_reading_order()
{
    g_reading_order.clear();
    g_reading_position = -1;
    g_next_position = -1;
    g_next_chosen = false;
    g_position_failure_told = false;
    g_random_draws.clear();
}

void note_random_draw(int32_t card)
{
    if (card >= 1 && card <= CARD_COUNT) g_random_draws.push_back({card, g_karafuda_flags[card] != 0});
}

void clear_random_draws() { g_random_draws.clear(); }

// The decimal number at the start of a short record read from a file, as atoi reads it.
static int32_t leading_number(const char* bytes, size_t n)
{
    char text[8] = {};
    memcpy(text, bytes, n < sizeof text - 1 ? n : sizeof text - 1);
    return parse_lenient_int(text);
}

bool write_position_file(int32_t position)
{
    char text[16];
    snprintf(text, sizeof text, "%03d", position);
    return write_user_file(g_app_paths.position_path, text);
}

int save_position(int32_t position)
{
    update_title(position);
    if (random_reading_mode()) return 1;
    if (write_position_file(position)) {
        g_position_failure_told = false;
        return 1;
    }
    if (!g_position_failure_told) {
        g_position_failure_told = true;
        message_box(main_window(), POSITION_NOT_SAVED, "エラー", BOX_OK);
    }
    return 0;
}

void load_position()
{
    g_reading_position = 0;
    FILE* file = open_file(g_app_paths.position_path, "rb");
    if (!file) return;
    char bytes[3];
    size_t n = fread(bytes, 1, sizeof bytes, file);
    fclose(file);
    // A hand-edited negative position would read the prelude poem over and over; it means the
    // start of the game.
    int32_t position = leading_number(bytes, n);
    g_reading_position = position < 0 ? 0 : position;
}

std::string shuffled_order_file()
{
    int32_t cards[CARD_COUNT];
    for (int32_t i = 0; i < CARD_COUNT; i++) cards[i] = i + 1;
    for (int32_t i = 0; i < CARD_COUNT - 1; i++) {
        int32_t j = i + (int32_t)random_below((uint32_t)(CARD_COUNT - i));
        std::swap(cards[i], cards[j]);
    }
    std::string bytes;
    for (int32_t card : cards) {
        char record[8];
        snprintf(record, sizeof record, "%03d\r\n", card);
        bytes += record;
    }
    return bytes;
}

std::vector<int32_t> order_of_file(const std::string& bytes)
{
    std::vector<int32_t> order;
    // Hand-edited files may hold numbers that are no card, or a card twice; such entries are
    // dropped, so that every entry is a card 1..100 that stands once in the order.
    bool seen[CARD_COUNT + 1] = {};
    for (size_t at = 0; at < bytes.size(); at += 5) {
        size_t n = bytes.size() - at < 5 ? bytes.size() - at : 5;
        int32_t card = leading_number(bytes.data() + at, n);
        if (card < 1 || card > CARD_COUNT || seen[card]) continue;
        seen[card] = true;
        order.push_back(card);
    }
    return order;
}

std::vector<int32_t> read_order_file()
{
    FILE* file = open_file(g_app_paths.order_path, "rb");
    if (!file) return {};
    std::string bytes;
    char block[4096];
    size_t n;
    while ((n = fread(block, 1, sizeof block, file)) > 0) bytes.append(block, n);
    fclose(file);
    return order_of_file(bytes);
}

void use_order(const std::vector<int32_t>& order)
{
    g_reading_order = order;
    // A new order brings its own karafuda.
    renew_karafuda();
}

void load_order() { use_order(read_order_file()); }

int32_t position_to_card(int32_t position) { return card_at_position(g_reading_order, g_in_set_flags, position); }

int32_t card_at_position(const std::vector<int32_t>& order, const int32_t* in_set, int32_t position)
{
    if (position <= 0) return 0;
    int32_t count = 0;
    for (int32_t card : order)
        if (card >= 1 && card <= CARD_COUNT && in_set[card] && ++count == position) return card;
    return 0;
}

int32_t card_to_position(int32_t card)
{
    int32_t count = 0;
    for (int32_t entry : g_reading_order) {
        if (entry == card) return count;
        if (card_in_set(entry)) count++;
    }
    return -1;
}

void jump_to_card(int32_t card, bool before)
{
    int32_t count = card_to_position(card);
    if (count < 0) return;
    g_reading_position = before ? count : count + 1;
    // A card outside the game after its last card: every card of the game comes before it, so
    // the game is over, not beyond its end.
    if (g_reading_position > g_in_set_count) g_reading_position = g_in_set_count;
    update_title(g_reading_position);
}

void choose_next_position()
{
    if (!random_reading_mode())
        g_next_position = g_reading_position + 1;
    else if (!g_next_chosen)
        g_next_position = (int32_t)random_below((uint32_t)g_in_set_count) + 1;
}
