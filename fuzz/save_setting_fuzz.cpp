// A menu choice saved into config.txt as a user edits it: the input's first byte chooses the
// setting and its value, the rest is the whole file. The file is read, the setting saved, and the
// file read again.
//
// Invariants: the save succeeds; the file reads back with the new value and every other setting,
// every card set and every message about an unknown key exactly as before.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/settings.h"
#include "cards/card_sets.h"
#include "fuzz_support.h"
#include "platform/headless/message_box.h"
#include "platform/headless/reset.h"
#include "settings/config_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start();
    return 0;
}

// The settings a menu command saves, with the values it writes.
struct Choice {
    const char* key;
    const char* value;
    void (*apply)(Settings&);
};
static const Choice CHOICES[] = {
    {"KARAFUDA", "25", [](Settings& s) { s.karafuda = 25; }},
    {"KARAFUDA", "0", [](Settings& s) { s.karafuda = 0; }},
    {"JOKA_REPEAT", "1", [](Settings& s) { s.joka_repeat = 1; }},
    {"JOKA_REPEAT", "0", [](Settings& s) { s.joka_repeat = 0; }},
};

struct Reading {
    Settings settings;
    std::vector<Fudaset> sets;
    std::vector<std::string> messages;
};

// config.txt read from fresh settings, as at start-up.
static Reading read_config()
{
    reset_settings();
    reset_card_sets();
    headless_reset();
    load_config();
    Reading got{g_settings, g_fudaset_list, {}};
    for (const auto& box : headless_shown_boxes()) got.messages.push_back(box.text);
    return got;
}

static bool same_settings(const Settings& a, const Settings& b)
{
    return a.threshold == b.threshold && a.simonoku_fadeout == b.simonoku_fadeout &&
           a.kaminoku_fadein == b.kaminoku_fadein && a.ma_simonoku == b.ma_simonoku &&
           a.button_to_read == b.button_to_read && strcmp(a.default_yomite, b.default_yomite) == 0 &&
           a.default_autoread == b.default_autoread && a.default_fudaset_index == b.default_fudaset_index &&
           a.karafuda == b.karafuda && a.anki_minutes == b.anki_minutes &&
           a.anki_signal_minutes == b.anki_signal_minutes && a.joka_repeat == b.joka_repeat;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    fuzz_reset();
    const Choice& choice = CHOICES[data[0] % (sizeof CHOICES / sizeof CHOICES[0])];
    memory_file_put(g_app_paths.config_path, data + 1, size - 1);
    Reading before = read_config();
    fuzz_expect(save_setting(choice.key, choice.value), "the setting is saved");
    Reading after = read_config();
    choice.apply(before.settings);
    fuzz_expect(same_settings(after.settings, before.settings), "the file reads back the new value and the other settings");
    fuzz_expect(after.sets.size() == before.sets.size(), "the card sets read back");
    for (size_t i = 0; i < after.sets.size() && i < before.sets.size(); i++)
        fuzz_expect(after.sets[i].title == before.sets[i].title &&
                        after.sets[i].kimariji_text == before.sets[i].kimariji_text &&
                        after.sets[i].locked == before.sets[i].locked,
                    "each card set reads back");
    fuzz_expect(after.messages == before.messages, "the same unknown keys are reported");
    return 0;
}
