// config.txt as a user edits it: the input is the whole file. It is read as at start-up, its
// default card set is chosen and put in the menu, the card-set block is rewritten and the file
// read again.
//
// Invariants: the rewritten file reads back to the same card sets (they end the list, after any
// FUDASET lines kept outside the block) and the same default set index, when every set's line
// fits the reader's line limit; rewriting it once more keeps its lines outside the block and
// writes the same block.
#include <cstdint>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "cards/card_set_file.h"
#include "cards/card_sets.h"
#include "fuzz_support.h"
#include "platform/headless/menu.h"
#include "settings/config_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start();
    return 0;
}

static bool same_sets(const Fudaset& a, const Fudaset& b)
{
    return a.title == b.title && a.kimariji_text == b.kimariji_text && a.locked == b.locked;
}

// Whether every set's line, without its blanks, ends before the reader's limit of 1000
// characters. A longer line cannot read back: at 999 characters the line end is taken as the
// 1000th, beyond that the line is cut and its rest read as further lines. A set read from a file
// can have such a line (999 characters at the very end of the file, with no line end).
static bool all_lines_fit(const std::vector<Fudaset>& sets)
{
    for (const Fudaset& set : sets)
        if (std::string("FUDASET=0:").size() + set.title.size() + 1 + set.kimariji_text.size() >= COMPACT_LINE_MAX - 1)
            return false;
    return true;
}

// The main window's menu as far as the card-set items need it.
static void make_menu()
{
    HeadlessMenuItem editor;
    editor.command = COMMAND_SET_EDITOR;
    editor.text = "editor";
    HeadlessMenuItem popup;
    popup.popup.push_back(editor);
    headless_menu().assign(1, popup);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_reset();
    memory_file_put(g_app_paths.config_path, data, size);
    load_config();
    make_menu();
    build_set_menu();
    remove_set_menu();
    const std::vector<Fudaset> sets = g_fudaset_list;
    const int32_t default_index = g_settings.default_fudaset_index;

    save_card_sets();
    std::string first;
    fuzz_expect(memory_file_get(g_app_paths.config_path, &first), "the rewritten file is there");

    reset_settings();
    reset_card_sets();
    load_config();
    const std::vector<Fudaset>& again = g_fudaset_list;
    fuzz_expect(again.size() >= sets.size(), "the rewritten block holds every set");
    if (all_lines_fit(sets)) {
        size_t offset = again.size() - sets.size();
        for (size_t i = 0; i < sets.size(); i++)
            fuzz_expect(same_sets(again[offset + i], sets[i]), "each set of the rewritten block reads back");
        fuzz_expect(g_settings.default_fudaset_index == default_index, "the default set index reads back");
    }

    // A second rewrite from the same sets changes nothing.
    g_fudaset_list = sets;
    g_settings.default_fudaset_index = default_index;
    save_card_sets();
    std::string second;
    fuzz_expect(memory_file_get(g_app_paths.config_path, &second), "the file is there after a second rewrite");
    fuzz_expect(second == first, "rewriting the same sets gives the same file");
    return 0;
}
