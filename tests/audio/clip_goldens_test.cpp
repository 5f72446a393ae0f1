// What the reading plays and exports, held to digests taken from the program as it stood before
// the clip pipeline was reshaped: every verse of the test voice prepared as the reading prepares
// it, under a table of settings, and every file of a three-card export. A change of the pipeline
// that changes a single byte a player hears shows here, with the case that changed.
//
// The native build and the Windows build differ in the last place of their floating-point results
// (the decoder's and the maths library's), so each case carries a digest for each; both were taken
// from the same sources.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/clip_preparation.h"
#include "base/app_paths.h"
#include "base/settings.h"
#include "cards/card_table.h"
#include "cards/random.h"
#include "cards/reading_order.h"
#include "platform/files.h"
#include "platform/headless/message_box.h"
#include "reading/export.h"
#include "reading/reading_clips.h"
#include "reading/sequencer.h"
#include "settings/adjustments.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

// FNV-1a, 64 bits: enough to tell any two outputs apart, and the same on every platform.
struct Digest {
    uint64_t value = 0xcbf29ce484222325ull;
    void add(const uint8_t* bytes, size_t n)
    {
        for (size_t i = 0; i < n; i++) value = (value ^ bytes[i]) * 0x100000001b3ull;
    }
    void add(int64_t number)
    {
        uint8_t bytes[8];
        for (int i = 0; i < 8; i++) bytes[i] = (uint8_t)((uint64_t)number >> (8 * i));
        add(bytes, 8);
    }
    std::string hex() const
    {
        char text[20];
        snprintf(text, sizeof text, "%016" PRIx64, value);
        return text;
    }
};

// A buffer as the wave output and the export use it: where it plays from and to, and those bytes.
void add_buffer(Digest& digest, const ClipBuffer& buffer)
{
    digest.add(buffer.data ? 1 : 0);
    if (!buffer.data) return;
    digest.add(buffer.start);
    digest.add(buffer.length);
    if (buffer.length > buffer.start && buffer.start >= 0) digest.add(buffer.data + buffer.start, (size_t)(buffer.length - buffer.start));
}

#ifdef _WIN32
#define PLATFORM_DIGEST(native, windows) windows
#else
#define PLATFORM_DIGEST(native, windows) native
#endif

struct Case {
    const char* name;
    double volume, pitch, speed;  // every card's value, both halves (the prelude's too)
    double threshold, fadein, fadeout, pause;
    bool prelude_upper_verse, repeat;
    const char* digest;
};

// Each setting alone, then together, then the prelude's four forms.
const Case CASES[] = {
    {"the defaults", 0, 0, 0, 0.01, 0.1, 0.2, 1.0, false, false, PLATFORM_DIGEST("7b5c5b165850d7c0", "a5882f6588507032")},
    {"volume up", 4.5, 0, 0, 0.01, 0.1, 0.2, 1.0, false, false, PLATFORM_DIGEST("bc1dfdf12e1a02a8", "3301facb4c0e597c")},
    {"volume down", -7.3, 0, 0, 0.01, 0.1, 0.2, 1.0, false, false, PLATFORM_DIGEST("16459045cd0e78e9", "d39b5d33b6e24923")},
    {"pitch up", 0, 2, 0, 0.01, 0.1, 0.2, 1.0, false, false, PLATFORM_DIGEST("b40b4452ee310930", "616e340d06d21b65")},
    {"pitch down", 0, -2, 0, 0.01, 0.1, 0.2, 1.0, false, false, PLATFORM_DIGEST("7675151f1d11396e", "8c49063af8bb9526")},
    {"speed up", 0, 0, 2, 0.01, 0.1, 0.2, 1.0, false, false, PLATFORM_DIGEST("5e85069a92a21ed1", "b61af68a38141762")},
    {"speed down", 0, 0, -2, 0.01, 0.1, 0.2, 1.0, false, false, PLATFORM_DIGEST("045e364ca7561fda", "4568321c05173b36")},
    {"pitch and speed", 1.5, 2, -2, 0.01, 0.1, 0.2, 1.0, false, false, PLATFORM_DIGEST("f04964635bf41549", "5fad20f6429456b8")},
    {"unusual threshold, fades and pause", 0, 0, 0, 0.137, 0.03, 0.55, 0.37, false, false, PLATFORM_DIGEST("d8759277a8fde0f0", "ef0a33a536353f3c")},
    {"no fades, no pause", 0, 0, 0, 0.002, 0.0, 0.0, 0.0, false, false, PLATFORM_DIGEST("203f566b3a8ddd04", "b1cc3f4851bfa68a")},
    {"the prelude's upper verse", 0, 0, 0, 0.01, 0.1, 0.2, 1.0, true, false, PLATFORM_DIGEST("1c171af60637bc86", "4691e87c55b58ca7")},
    {"the repeat", 0, 0, 0, 0.01, 0.1, 0.2, 1.0, false, true, PLATFORM_DIGEST("40e06a748a2aae8f", "155db6d4e8dd4400")},
    {"the upper verse and the repeat", 0, 0, 0, 0.01, 0.1, 0.2, 1.0, true, true, PLATFORM_DIGEST("c58e4bb19febebeb", "1e8013c3d55e54ff")},
    {"the upper verse and the repeat, adjusted", -3, 1, 1, 0.02, 0.2, 0.1, 0.6, true, true, PLATFORM_DIGEST("d1a7e4651b1c907a", "13d1df7e06ff3cf4")},
};

// The test voice with every card in play in the order 1..100, under the case's settings.
void start(const Case& c)
{
    reset_program_state("goldens");
    use_test_voice(c.prelude_upper_verse);
    for (int32_t card = 1; card <= CARD_COUNT; card++) {
        g_in_set_flags[card] = 1;
        g_reading_order.push_back(card);
    }
    g_in_set_count = CARD_COUNT;
    g_settings.threshold = c.threshold;
    g_settings.kaminoku_fadein = c.fadein;
    g_settings.simonoku_fadeout = c.fadeout;
    g_settings.ma_simonoku = c.pause;
    g_settings.joka_repeat = c.repeat ? 1 : 0;
    for (int32_t card = 0; card <= CARD_COUNT; card++) {
        for (int half = 0; half < 2; half++) {
            g_working_tables[Volume][(size_t)card][half] = c.volume;
            g_working_tables[Pitch][(size_t)card][half] = c.pitch;
            g_working_tables[Speed][(size_t)card][half] = c.speed;
        }
    }
}

// Every step of a game as the reading prepares it (the lower verse of one position, the upper
// verse of the next), then the last lower verse with no upper verse after it.
std::string reading_digest(const Case& c)
{
    start(c);
    Digest digest;
    for (int32_t position = 0; position < CARD_COUNT; position++) {
        prepare_pair(position, position + 1);
        add_buffer(digest, g_live_pair.simonoku);
        add_buffer(digest, g_live_pair.kaminoku);
        digest.add(g_live_pair.kaminoku_lead);
        digest.add(g_live_pair.device_format.bits_per_sample);
        digest.add(g_live_pair.device_format.sample_rate);
        digest.add(g_live_pair.device_format.channels);
    }
    prepare_pair(CARD_COUNT, -1);
    add_buffer(digest, g_live_pair.simonoku);
    EXPECT_TRUE(headless_shown_boxes().empty());
    return digest.hex();
}

TEST(ClipGoldens, EveryVerseAsTheReadingPreparesIt)
{
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reading_digest(c), c.digest);
    }
}

// A game of three cards exported with the repeat and the prelude's upper verse, and one without.
TEST(ClipGoldens, EveryFileOfAThreeCardExport)
{
    struct ExportCase {
        bool prelude_upper_verse, repeat;
        const char* digest;
    } cases[] = {
        {false, false, PLATFORM_DIGEST("5646ffbf28d26bec", "c7d1543ab7eb49d4")},
        {true, true, PLATFORM_DIGEST("a577cef1fe519de3", "8d9321dcdf3cb3a7")},
    };
    for (const ExportCase& e : cases) {
        SCOPED_TRACE(testing::Message() << (e.prelude_upper_verse ? "with" : "without") << " the upper verse, repeat "
                                        << e.repeat);
        std::string out = reset_program_state("goldens-export") + "\\out";
        ASSERT_TRUE(make_folder(out.c_str()));
        use_test_voice(e.prelude_upper_verse);
        seed_random(11);
        for (int32_t card = 1; card <= CARD_COUNT; card++) g_in_set_flags[card] = card % 40 == 7;
        g_in_set_count = 3;
        g_settings.ma_simonoku = 0.8;
        g_settings.joka_repeat = e.repeat ? 1 : 0;
        g_working_tables[Pitch][47][0] = 1;
        g_working_tables[Volume][87][1] = -2;
        g_export_settings = ExportSettings();
        strcpy(g_export_settings.output_folder, out.c_str());
        g_export_settings.games = 2;
        ASSERT_EQ(export_readings(), 1);
        g_export_settings = ExportSettings();
        Digest digest;
        for (int game = 0; game < 2; game++) {
            for (int k = 1; k <= 3; k++) {
                char name[64];
                snprintf(name, sizeof name, "\\HZNK_%03d\\yomi_%03d.wav", game, k);
                Bytes file = read_bytes(out + name);
                EXPECT_GT(file.size(), 44u) << name;
                digest.add(file.data(), file.size());
            }
        }
        digest.add((const uint8_t*)read_text(g_app_paths.order_path).data(), read_text(g_app_paths.order_path).size());
        EXPECT_EQ(digest.hex(), e.digest);
    }
}

}  // namespace
