// The 読み上げの設定 window: the values it takes and refuses, the lines of config.txt it rewrites,
// its up-down controls, and 試す.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include "base/app_paths.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "cards/reading_order.h"
#include "dialogs/reading_settings_dialog.h"
#include "platform/headless/controls.h"
#include "platform/headless/message_box.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/window.h"
#include "platform/wave_device.h"
#include "platform/window_handle.h"
#include "reading/export.h"
#include "reading/playback_state.h"
#include "reading/reading_clips.h"
#include "reading/sequencer.h"
#include "reading/trial_reading.h"
#include "reading/wave_output.h"
#include "settings/config_file.h"
#include "support/program_state.h"
#include "support/test_support.h"
#include "support/test_voice.h"

namespace {

const WindowHandle DIALOG = (WindowHandle)0x301;
// The open window's record.
ReadingSettingsDialogData g_window;
enum { MA = 0, BUTTON = 1, AUTOREAD = 2, FADEIN = 3, FADEOUT = 4, THRESHOLD_ROW = 5, LEAD_IN = 6 };

int edit(int row) { return READING_SETTINGS_FIRST_VALUE + row; }
std::string shown(int row) { return headless_item_text(DIALOG, edit(row)); }

void click(int id) { reading_settings_command(DIALOG, g_window, id, 0); }

// A game of the three-card set 7, 55, 3 at the position with the test voice, config.txt as given
// and read, and the window open.
void open_window(const char* folder, const std::string& config, int32_t position = 0)
{
    reset_program_state(folder);
    use_three_card_game(position);
    if (!config.empty()) write_text(g_app_paths.config_path, config);
    reset_settings();
    if (!config.empty()) load_config();
    choose_next_position();
    g_window = ReadingSettingsDialogData();
    reading_settings_init(DIALOG, &g_window);
}

}  // namespace

TEST(ReadingSettings, TypedValues)
{
    struct Case {
        int row;
        const char* text;  // as typed (Shift-JIS for the full-width ones)
        bool taken;
        int32_t units;
    } cases[] = {
        {MA, "1.37", true, 137},
        {MA, " 1.5 ", true, 150},
        {MA, "\x82\x50\x81\x44\x82\x52\x82\x56", true, 137},  // full-width "１．３７"
        {MA, "\x81\x40" "2\x81\x40", true, 200},             // full-width blanks
        {MA, ".5", true, 50},
        {MA, "10", true, 1000},
        {MA, "0", true, 0},
        // Refused: out of range, too many decimal places, signs, letters, nothing.
        {MA, "10.01", false, 0},
        {MA, "1.375", false, 0},
        {MA, "-1", false, 0},
        {MA, "+1", false, 0},
        {MA, "1e3", false, 0},
        {MA, "abc", false, 0},
        {MA, "", false, 0},
        {MA, " ", false, 0},
        {MA, ".", false, 0},
        {MA, "1..2", false, 0},
        {MA, "1 2", false, 0},
        {MA, "99999999999999999999", false, 0},
        {BUTTON, "0.5", true, 5},
        {BUTTON, "0.55", false, 0},
        {AUTOREAD, "60000", true, 60000},
        {AUTOREAD, "4050", true, 4050},
        {AUTOREAD, "60001", false, 0},
        {AUTOREAD, "4000.0", false, 0},
        {FADEIN, "2", true, 200},
        {FADEOUT, "2.01", false, 0},
        {THRESHOLD_ROW, "0.001", true, 1},
        {THRESHOLD_ROW, "0.2", true, 200},
        {THRESHOLD_ROW, "0", false, 0},
        {THRESHOLD_ROW, "0.201", false, 0},
        {LEAD_IN, "0", true, 0},
        {LEAD_IN, "0.5", true, 50},
        {LEAD_IN, "2.00", true, 200},
        {LEAD_IN, "2.05", false, 0},
        {LEAD_IN, "0.055", false, 0},
        {LEAD_IN, "-0.5", false, 0},
    };
    for (const Case& c : cases) {
        int32_t units = -1;
        bool taken = read_setting_value(READING_SETTING_ROWS[c.row], c.text, &units);
        EXPECT_EQ(taken, c.taken) << READING_SETTING_ROWS[c.row].key << " [" << c.text << "]";
        if (c.taken) {
            EXPECT_EQ(units, c.units) << READING_SETTING_ROWS[c.row].key << " [" << c.text << "]";
        }
    }
    EXPECT_EQ(setting_value_text(READING_SETTING_ROWS[MA], 137), "1.37");
    EXPECT_EQ(setting_value_text(READING_SETTING_ROWS[MA], 5), "0.05");
    EXPECT_EQ(setting_value_text(READING_SETTING_ROWS[BUTTON], 5), "0.5");
    EXPECT_EQ(setting_value_text(READING_SETTING_ROWS[AUTOREAD], 4000), "4000");
    EXPECT_EQ(setting_value_text(READING_SETTING_ROWS[THRESHOLD_ROW], 10), "0.010");
    EXPECT_EQ(setting_value_text(READING_SETTING_ROWS[LEAD_IN], 50), "0.50");
}

// OK applies the changed rows at once and rewrites only their lines; every other byte of
// config.txt stays, and so does a row left as it was shown, even when config.txt holds its value
// more finely than the window shows it.
TEST(ReadingSettings, OkRewritesOnlyTheChangedLines)
{
    const std::string config = "// 間\r\nMA_SIMONOKU = 1.0 // 下の句のあと\r\nTHRESHOLD=0.0125\r\nKARAFUDA = 3\r\n";
    open_window("settings-ok", config);
    EXPECT_EQ(shown(MA), "1.00");
    EXPECT_EQ(shown(THRESHOLD_ROW), "0.013");
    EXPECT_EQ(shown(AUTOREAD), "4000");
    headless_type(DIALOG, edit(MA), "1.37");
    headless_type(DIALOG, edit(BUTTON), "0.8");
    click(1);
    int result = 0;
    EXPECT_TRUE(headless_dialog_ended(DIALOG, &result));
    EXPECT_EQ(result, 1);
    EXPECT_DOUBLE_EQ(g_settings.ma_simonoku, 1.37);
    EXPECT_DOUBLE_EQ(g_settings.button_to_read, 0.8);
    EXPECT_DOUBLE_EQ(g_settings.threshold, 0.0125);
    EXPECT_EQ(read_text(g_app_paths.config_path),
              "// 間\r\nMA_SIMONOKU = 1.37\r\nTHRESHOLD=0.0125\r\nKARAFUDA = 3\r\nBUTTON_TO_READ = 0.8\r\n");
    EXPECT_TRUE(headless_shown_boxes().empty());
}

TEST(ReadingSettings, CancelAndRefusedValuesChangeNothing)
{
    const std::string config = "MA_SIMONOKU = 1.0\r\n";
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "refused");
        open_window("settings-refused", config);
        headless_type(DIALOG, edit(BUTTON), "0.8");
        headless_type(DIALOG, edit(MA), cancel ? "2" : "12");
        click(cancel ? 2 : 1);
        EXPECT_EQ(headless_dialog_ended(DIALOG), cancel);
        EXPECT_DOUBLE_EQ(g_settings.ma_simonoku, 1.0);
        EXPECT_DOUBLE_EQ(g_settings.button_to_read, 0.5);
        EXPECT_EQ(read_text(g_app_paths.config_path), config);
        if (cancel) {
            EXPECT_TRUE(headless_shown_boxes().empty());
        } else {
            ASSERT_EQ(headless_shown_boxes().size(), 1u);
            EXPECT_EQ(u8(headless_shown_boxes()[0].text),
                      u8("「下の句と上の句の間」(MA_SIMONOKU)は、0.00から10.00までの数で入力してください(秒、小数点以下2桁まで)。"));
        }
    }
    // A character without a Shift-JIS form is refused as any other.
    open_window("settings-inexact", config);
    headless_type(DIALOG, edit(AUTOREAD), "4000", false);
    click(1);
    EXPECT_FALSE(headless_dialog_ended(DIALOG));
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_EQ(u8(headless_shown_boxes()[0].text), u8("「自動詠唱の間」(DEFAULT_AUTOREAD)は、0から60000までの整数で入力してください(ミリ秒)。"));
}

TEST(ReadingSettings, UpDownStepsInsideTheRange)
{
    open_window("settings-spin", "MA_SIMONOKU = 0.01\r\nTHRESHOLD = 0.5\r\n");
    reading_settings_spin(DIALOG, READING_SETTINGS_FIRST_SPIN + MA, -1);
    EXPECT_EQ(shown(MA), "0.00");
    reading_settings_spin(DIALOG, READING_SETTINGS_FIRST_SPIN + MA, -1);
    EXPECT_EQ(shown(MA), "0.00");
    reading_settings_spin(DIALOG, READING_SETTINGS_FIRST_SPIN + MA, 3);
    EXPECT_EQ(shown(MA), "0.03");
    reading_settings_spin(DIALOG, READING_SETTINGS_FIRST_SPIN + AUTOREAD, 1);
    EXPECT_EQ(shown(AUTOREAD), "4100");
    // A value from config.txt beyond the range steps from the range's end.
    reading_settings_spin(DIALOG, READING_SETTINGS_FIRST_SPIN + THRESHOLD_ROW, 1);
    EXPECT_EQ(shown(THRESHOLD_ROW), "0.200");
    // A text that cannot be read steps from the value the window opened with.
    headless_type(DIALOG, edit(BUTTON), "x");
    reading_settings_spin(DIALOG, READING_SETTINGS_FIRST_SPIN + BUTTON, 1);
    EXPECT_EQ(shown(BUTTON), "0.6");
}

// 試す reads the card read last: its lower verse, the pause typed in the window (not yet applied),
// and its own upper verse; the position, the settings and the files stay as they were, and the
// reading's own clips too.
TEST(ReadingSettings, TryReadsTheCardReadLastWithTheWindowsPause)
{
    open_window("settings-try", "", 2);
    prepare_pair(2, 3);
    const uint8_t* live_simonoku = g_live_pair.simonoku.data;
    headless_type(DIALOG, edit(MA), "0.5");
    click(READING_SETTINGS_TRY);
    EXPECT_EQ(g_playback_state, Trying);
    std::vector<LoudSegment> sounds = sounds_written(0);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(describe(sounds[0].clip), describe(ClipId{55, 2}));
    EXPECT_EQ(describe(sounds[1].clip), describe(ClipId{55, 1}));
    EXPECT_EQ(sounds[1].first_loud - sounds[0].last_loud, (int64_t)(0.5 * TEST_VOICE_RATE));
    play_wave_to_end();
    EXPECT_EQ(g_playback_state, Idle);
    EXPECT_FALSE(wave_device_is_open());
    EXPECT_EQ(g_reading_position, 2);
    EXPECT_DOUBLE_EQ(g_settings.ma_simonoku, 1.0);
    EXPECT_EQ(g_live_pair.simonoku.data, live_simonoku);
    EXPECT_FALSE(file_exists(g_app_paths.config_path));
    EXPECT_TRUE(headless_shown_boxes().empty());

    // A second press stops it; a press of 詠む stops it and reads the next step.
    click(READING_SETTINGS_TRY);
    click(READING_SETTINGS_TRY);
    EXPECT_EQ(g_playback_state, Idle);
    click(READING_SETTINGS_TRY);
    size_t writes = headless_wave_writes().size();
    g_settings.button_to_read = 0;
    press_read();
    deliver_wave_notices();
    EXPECT_EQ(g_playback_state, ReadingSimonoku);
    std::vector<ClipId> step;
    for (size_t i = writes; i < headless_wave_writes().size(); i++)
        step.push_back(identify_clip(headless_wave_writes()[i].bytes.data(), headless_wave_writes()[i].bytes.size()));
    EXPECT_EQ(describe(step), describe(std::vector<ClipId>{{55, 2}, {3, 1}}));

    // During a step 試す is refused.
    click(READING_SETTINGS_TRY);
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_EQ(u8(headless_shown_boxes()[0].text), u8("読み上げの途中では試せません。"));
    EXPECT_EQ(g_playback_state, ReadingSimonoku);
}

// At the start of a game the card read last is the prelude: its lower verse and the pause.
TEST(ReadingSettings, TryAtTheStartReadsThePrelude)
{
    open_window("settings-try-start", "");
    headless_type(DIALOG, edit(MA), "0.3");
    click(READING_SETTINGS_TRY);
    std::vector<LoudSegment> sounds = sounds_written(0);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(describe(sounds[0].clip), describe(ClipId{0, 2}));
    play_wave_to_end();
    EXPECT_EQ(g_playback_state, Idle);
    EXPECT_EQ(g_reading_position, 0);
}

// OK prepares the next step's clips again at once: the next press reads the new pause.
TEST(ReadingSettings, OkPreparesTheNextStepWithTheNewValues)
{
    open_window("settings-apply", "", 1);
    prepare_pair(1, 2);
    int32_t before = g_live_pair.simonoku.length;
    headless_type(DIALOG, edit(MA), "2");
    click(1);
    EXPECT_GT(g_live_pair.simonoku.length, before);
    g_settings.button_to_read = 0;
    press_read();
    std::vector<LoudSegment> sounds = sounds_written(0);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[1].first_loud - sounds[0].last_loud, (int64_t)(2.0 * TEST_VOICE_RATE));
}

// 最初の無音: the up-down steps 0.05 s inside 0 to 2 s; 試す plays the window's lead-in before it is
// applied; OK writes its line and the next press plays it in front of the clips prepared before,
// which a change of the lead-in alone does not decode again.
TEST(ReadingSettings, LeadInRowStepsTriesAndApplies)
{
    open_window("settings-lead-in", "", 1);
    EXPECT_EQ(shown(LEAD_IN), "0.00");
    reading_settings_spin(DIALOG, READING_SETTINGS_FIRST_SPIN + LEAD_IN, -1);
    EXPECT_EQ(shown(LEAD_IN), "0.00");
    reading_settings_spin(DIALOG, READING_SETTINGS_FIRST_SPIN + LEAD_IN, 3);
    EXPECT_EQ(shown(LEAD_IN), "0.15");
    reading_settings_spin(DIALOG, READING_SETTINGS_FIRST_SPIN + LEAD_IN, 100);
    EXPECT_EQ(shown(LEAD_IN), "2.00");

    headless_type(DIALOG, edit(LEAD_IN), "0.5");
    click(READING_SETTINGS_TRY);
    ASSERT_FALSE(headless_wave_writes().empty());
    EXPECT_EQ(headless_wave_writes()[0].header, LEAD_IN_HEADER);
    EXPECT_EQ(headless_wave_writes()[0].bytes.size(), (size_t)TEST_VOICE_RATE / 2 * 2);
    EXPECT_EQ(g_settings.lead_in_silence, 0.0);
    play_wave_to_end();

    prepare_pair(1, 2);
    // A device format no clip has: a decode would replace it.
    const PcmFormat untouched = {8, 8000, 2};
    g_live_pair.device_format = untouched;
    click(1);
    EXPECT_DOUBLE_EQ(g_settings.lead_in_silence, 0.5);
    EXPECT_EQ(read_text(g_app_paths.config_path), "LEAD_IN_SILENCE = 0.50\r\n");
    g_settings.button_to_read = 0;
    size_t before = headless_wave_writes().size();
    press_read();
    EXPECT_EQ(g_live_pair.device_format.sample_rate, untouched.sample_rate) << "the change decoded the clips again";
    ASSERT_EQ(headless_wave_writes().size(), before + 3);
    EXPECT_EQ(headless_wave_writes()[before].header, LEAD_IN_HEADER);
    // 0.5 s at 8000 Hz, 8-bit stereo: silence is 0x80.
    EXPECT_EQ(headless_wave_writes()[before].bytes, Bytes(8000, 0x80));
    EXPECT_TRUE(headless_shown_boxes().empty());
}

#ifndef _WIN32
namespace {

// A disk with room for `bytes` of any one file and no more, for the scope: a write beyond fails
// as a write to a full disk does (the signal such a write raises is ignored meanwhile).
class DiskRoom {
public:
    explicit DiskRoom(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_limit_);
        rlimit limit = old_limit_;
        limit.rlim_cur = bytes;
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskRoom()
    {
        setrlimit(RLIMIT_FSIZE, &old_limit_);
        signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_limit_;
    void (*old_handler_)(int);
};

}  // namespace
#endif

// Regression: OK rewrote config.txt once per changed row, so a disk with room for the first
// rewrite but not the next saved one row and lost the others. Now the rows are written in one
// rewrite or not at all; the values hold in the program either way, and the player is told once.
TEST(ReadingSettings, OkThatCannotWriteConfigLeavesTheFileWholeAndTheValuesApplied)
{
#ifdef _WIN32
    GTEST_SKIP() << "the full disk is imitated by a file size limit of the process";
#else
    const std::string config = "MA_SIMONOKU = 1.0\r\n";
    open_window("settings-full-disk", config, 1);
    headless_type(DIALOG, edit(MA), "1.37");
    headless_type(DIALOG, edit(BUTTON), "0.8");
    headless_type(DIALOG, edit(AUTOREAD), "4100");
    {
        // Room for the file with its first row rewritten (20 bytes), not for all three (67).
        DiskRoom room(30);
        click(1);
    }
    EXPECT_TRUE(headless_dialog_ended(DIALOG));
    EXPECT_EQ(read_bytes(g_app_paths.config_path), bytes_of(config));
    EXPECT_FALSE(file_exists(user_file_temporary_path(g_app_paths.config_path)));
    EXPECT_DOUBLE_EQ(g_settings.ma_simonoku, 1.37);
    EXPECT_DOUBLE_EQ(g_settings.button_to_read, 0.8);
    EXPECT_EQ(g_settings.default_autoread, 4100);
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_EQ(u8(headless_shown_boxes()[0].text), u8("コンフィグファイル書き込みエラー"));
    EXPECT_EQ(u8(headless_shown_boxes()[0].caption), u8("エラー"));
    EXPECT_EQ(headless_shown_boxes()[0].owner, TEST_MAIN_WINDOW);

    // With room again, the same values are written all at once.
    open_window("settings-room-again", config, 1);
    headless_type(DIALOG, edit(MA), "1.37");
    headless_type(DIALOG, edit(BUTTON), "0.8");
    headless_type(DIALOG, edit(AUTOREAD), "4100");
    click(1);
    EXPECT_EQ(read_text(g_app_paths.config_path),
              "MA_SIMONOKU = 1.37\r\nBUTTON_TO_READ = 0.8\r\nDEFAULT_AUTOREAD = 4100\r\n");
    EXPECT_TRUE(headless_shown_boxes().empty());
#endif
}
