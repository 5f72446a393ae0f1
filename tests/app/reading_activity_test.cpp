// What holds the reading, and what each holder lets through: every activity is brought about as
// the player brings it about (a press, a preview, the countdown, the studio's and the levelling's
// windows; the export by its hold), and every command is given as the player gives it (the read
// button, the menu, the windows' buttons), so that a command that forgets to ask, or a row of the
// table that says the wrong thing, shows as a cell of the one table below.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "app/commands.h"
#include "audio/clip_preparation.h"
#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "cards/card_sets.h"
#include "cards/reading_order.h"
#include "dialogs/adjustment_dialog.h"
#include "dialogs/card_set_dialog.h"
#include "dialogs/reading_settings_dialog.h"
#include "dialogs/studio_dialog.h"
#include "dialogs/volume_levelling_dialog.h"
#include "platform/headless/clock.h"
#include "platform/headless/controls.h"
#include "platform/headless/message_box.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/window.h"
#include "platform/message_box.h"
#include "platform/window_handle.h"
#include "reading/memorisation_timer.h"
#include "reading/playback_state.h"
#include "reading/preview.h"
#include "reading/reading_activity.h"
#include "reading/reading_clips.h"
#include "reading/sequencer.h"
#include "reading/trial_reading.h"
#include "settings/adjustments.h"
#include "support/program_harness.h"
#include "support/program_state.h"
#include "support/test_support.h"

namespace {

const WindowHandle ADJUSTMENT = (WindowHandle)0x108;
const WindowHandle EDITOR = (WindowHandle)0x111;
const WindowHandle LEVELLING = (WindowHandle)0x113;
const WindowHandle SETTINGS = (WindowHandle)0x114;
const WindowHandle STUDIO = (WindowHandle)0x116;
const uint32_t START = 1000;

// --- The activities, as the player brings them about -----------------------------------------

// The memorisation time of 6 s, its signal 3 s before the end (or none), started at START.
void start_countdown(bool signal)
{
    g_settings.anki_minutes = 0.1;
    g_settings.anki_signal_minutes = signal ? 0.05 : 0;
    headless_set_tick(START, 0);
    memorisation_command();
}

// The countdown's timer fires `elapsed` ms after its start.
void countdown_at(uint32_t elapsed)
{
    headless_set_tick(START + elapsed, 0);
    on_timer(TIMER_MEMORISATION);
}

// The three-card game read up to card 7, with nothing under way; then the activity.
void bring_about(ReadingActivity activity)
{
    reset_program_state("activity");
    reset_program_harness();
    reset_memorisation_timer();
    reset_set_editor();
    use_three_card_game(1);
    choose_next_position();
    g_settings.button_to_read = 0;
    switch (activity) {
    case ACTIVITY_EXPORT:
        set_reading_hold(HOLD_EXPORT, true);
        break;
    case ACTIVITY_STUDIO:
        studio_dialog_init(STUDIO);
        break;
    case ACTIVITY_MEMORISATION:
        start_countdown(true);
        break;
    case ACTIVITY_MEMORISATION_CHIME:
        start_countdown(true);
        countdown_at(3000);
        break;
    case ACTIVITY_LEVELLING:
        volume_levelling_dialog_init(LEVELLING);
        break;
    case ACTIVITY_STEP:
        // The start delay: the step has begun, its verses wait.
        g_settings.button_to_read = 1;
        press_read();
        break;
    case ACTIVITY_AUTO_READ_WAIT:
        set_menu_check(COMMAND_AUTO_READ, true);
        press_read();
        play_wave_to_end();
        break;
    case ACTIVITY_CHIME:
        start_countdown(false);
        countdown_at(6000);
        break;
    case ACTIVITY_ASIDE_PLAY:
        press_preview(false);
        break;
    case ACTIVITY_IDLE:
    case READING_ACTIVITIES:
        break;
    }
}

// Ends what bring_about began that outlives a reset of the program: the studio's input, the
// levelling's worker (stopped, so that it changes nothing).
void wind_down(ReadingActivity activity)
{
    if (activity == ACTIVITY_STUDIO) reset_studio();
    if (activity == ACTIVITY_LEVELLING) {
        volume_levelling_dialog_command(LEVELLING, LEVELLING_CLOSE, 0);
        for (int i = 0; i < 3000 && levelling_worker_present(); i++) {
            std::vector<WindowHandle> posted = headless_take_posted_refreshes();
            for (size_t n = 0; n < posted.size(); n++) volume_levelling_dialog_refresh(LEVELLING);
            if (posted.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(levelling_worker_present()) << "the levelling's worker never ended";
        EXPECT_FALSE(reading_hold(HOLD_LEVELLING)) << "the levelling holds the reading after its end";
    }
    reset_memorisation_timer();
}

// --- The commands, as the player gives them ---------------------------------------------------

// Whether a command acted, from what it left behind.
struct Before {
    PlaybackState state = g_playback_state;
    bool waiting = auto_read_waiting();
    size_t writes = headless_wave_writes().size();
    bool counting = memorisation_counting();
    AdjustmentTable volumes = g_working_tables[Volume];
};

bool opened(int command)
{
    for (int id : harness_opened_windows())
        if (id == command) return true;
    return false;
}

// Gives the command; whether it acted (the box it showed, if any, is read by the caller).
bool give(ActivityCommand command)
{
    Before before;
    switch (command) {
    case ACT_READ:
        press_read();
        return g_playback_state != before.state || auto_read_waiting() != before.waiting ||
               headless_wave_writes().size() != before.writes;
    case ACT_READ_AGAIN:
        on_command(COMMAND_READ_AGAIN, 0);
        return g_playback_state == ReadingAgain;
    case ACT_TRY:
    {
        ReadingSettingsDialogData window;
        reading_settings_init(SETTINGS, &window);
        reading_settings_command(SETTINGS, window, READING_SETTINGS_TRY, 0);
    }
        return g_playback_state == Trying;
    case ACT_PREVIEW:
        adjustment_window_init(ADJUSTMENT, Volume);
        adjustment_window_command(ADJUSTMENT, Volume, ADJUST_LOWER_PREVIEW, ADJUST_BUTTON_CLICKED);
        return g_playback_state == PreviewSimonoku;
    case ACT_ADJUSTMENT_INPUT:
        adjustment_window_init(ADJUSTMENT, Volume);
        headless_type(ADJUSTMENT, ADJUST_LOWER_VALUE, "6");
        adjustment_window_command(ADJUSTMENT, Volume, ADJUST_LOWER_VALUE, ADJUST_EDIT_CHANGED);
        return g_working_tables[Volume] != before.volumes;
    case ACT_SET_CHANGES:
        g_fudaset_list = {Fudaset{"全札", "*", false}};
        write_text(g_app_paths.config_path, "//fudaset_begin\r\n//fudaset_end\r\n");
        set_editor_init(EDITOR);
        set_editor_command(EDITOR, 1 /* OK */, SET_NOTIFY_CLICKED);
        return headless_window_destroyed(EDITOR);
    case ACT_STUDIO:
        on_command(COMMAND_STUDIO, 0);
        return opened(COMMAND_STUDIO);
    case ACT_EXPORT:
        on_command(COMMAND_EXPORT, 0);
        return opened(COMMAND_EXPORT);
    case ACT_LEVELLING:
        on_command(COMMAND_LEVEL_VOLUMES, 0);
        return opened(COMMAND_LEVEL_VOLUMES);
    case ACT_MEMORISATION:
        on_command(COMMAND_MEMORISATION, 0);
        return memorisation_counting() && !before.counting;
    case ACT_PREPARE:
        // What the next press plays, prepared again at once (the reading settings' OK).
        free_clip_buffers(g_live_pair);
        settings_changed();
        return g_live_pair.kaminoku.data != nullptr;
    case ACT_SAME_ORDER:
        // Allowed, it asks first (the question is answered No below): the box is its outcome.
        on_command(COMMAND_SAME_ORDER, 0);
        return false;
    case ACT_SOUND_CHIME:
    case ACTIVITY_COMMANDS:
        break;
    }
    return false;
}

// What the player sees of the command: "" when it acts, "-" when nothing happens, or the text of
// the box it shows (the stop question of the countdown, or why it is refused).
std::string outcome(ActivityCommand command)
{
    // The countdown's stop question is answered No: the countdown goes on.
    headless_queue_answer(ANSWER_NO);
    size_t boxes = headless_shown_boxes().size();
    bool acted = give(command);
    if (headless_shown_boxes().size() > boxes) return u8(headless_shown_boxes()[boxes].text);
    return acted ? "" : "-";
}

const std::string OK = "";
const std::string NO = "-";
const std::string ASK = u8("暗記時間を中止しますか？");
const std::string NO_TRY = u8("読み上げの途中では試せません。");
const std::string NO_STUDIO = u8("読み上げ中や暗記時間中は録音できません。");
// 同じ順番で最初から, where it may act, asks first.
const std::string SAME = u8("同じ順番で、最初から読み直してよろしいですか？");
const std::string NO_SETS_EXPORT =
    u8("WAVファイルの出力中は札セットを変更できません．\r\n出力が終わってからOKを押してください．");
const std::string NO_SETS_STUDIO =
    u8("録音の画面を開いているあいだは札セットを変更できません．\r\n録音の画面を閉じてからOKを押してください．");

const char* const ACTIVITY_NAMES[READING_ACTIVITIES] = {
    "export", "studio", "memorisation", "memorisation chime", "levelling",
    "step", "auto-read wait", "chime", "aside play", "idle",
};
const char* const COMMAND_NAMES[] = {
    "read", "read again", "try", "preview", "adjustment input", "sets", "studio", "export", "levelling",
    "memorisation", "prepare", "same order",
};
const ActivityCommand COMMANDS[] = {
    ACT_READ,   ACT_READ_AGAIN, ACT_TRY,       ACT_PREVIEW,      ACT_ADJUSTMENT_INPUT, ACT_SET_CHANGES,
    ACT_STUDIO, ACT_EXPORT,     ACT_LEVELLING, ACT_MEMORISATION, ACT_PREPARE, ACT_SAME_ORDER,
};
const size_t COMMAND_COUNT = sizeof COMMANDS / sizeof COMMANDS[0];

}  // namespace

TEST(ReadingActivity, EachActivityAllowsItsCommandsAndTellsWhyItRefusesTheOthers)
{
    struct Row {
        ReadingActivity activity;
        std::string answers[COMMAND_COUNT];
    } rows[] = {
        //                      read read again try  preview adjust sets  studio export levelling memorisation prepare same
        {ACTIVITY_EXPORT,       {NO, NO,        NO_TRY, NO,  NO,     NO_SETS_EXPORT, NO_STUDIO, NO, NO, NO, NO, NO}},
        // Seen: the card set editor's OK and the adjustment windows' input changed the reading
        // under the studio.
        {ACTIVITY_STUDIO,       {NO, NO,        NO_TRY, NO,  NO,     NO_SETS_STUDIO, NO_STUDIO, NO, NO, NO, OK, NO}},
        {ACTIVITY_MEMORISATION, {ASK, NO,       OK,  OK,     OK,     OK,  NO_STUDIO, OK,    OK,       ASK,         OK,   SAME}},
        {ACTIVITY_MEMORISATION_CHIME, {ASK, NO, NO_TRY, OK,  OK,     OK,  NO_STUDIO, OK,    OK,       ASK,         NO,   SAME}},
        {ACTIVITY_LEVELLING,    {OK, OK,        OK,  OK,     OK,     OK,  NO_STUDIO, NO,    NO,       OK,          OK,   SAME}},
        {ACTIVITY_STEP,         {OK, NO,        NO_TRY, OK,  OK,     OK,  NO_STUDIO, OK,    OK,       NO,          NO,   NO}},
        {ACTIVITY_AUTO_READ_WAIT, {OK, NO,      NO_TRY, OK,  OK,     OK,  NO_STUDIO, OK,    OK,       OK,          OK,   SAME}},
        {ACTIVITY_CHIME,        {OK, OK,        NO_TRY, OK,  OK,     OK,  OK,        OK,    OK,       OK,          NO,   SAME}},
        {ACTIVITY_ASIDE_PLAY,   {OK, OK,        OK,  OK,     OK,     OK,  OK,        OK,    OK,       OK,          NO,   SAME}},
        {ACTIVITY_IDLE,         {OK, OK,        OK,  OK,     OK,     OK,  OK,        OK,    OK,       OK,          OK,   SAME}},
    };
    ASSERT_EQ(sizeof rows / sizeof rows[0], (size_t)READING_ACTIVITIES) << "a row for every activity";
    for (const Row& row : rows) {
        for (size_t c = 0; c < COMMAND_COUNT; c++) {
            SCOPED_TRACE(std::string(ACTIVITY_NAMES[row.activity]) + " / " + COMMAND_NAMES[c]);
            bring_about(row.activity);
            ASSERT_EQ(reading_activity(), row.activity);
            EXPECT_EQ(outcome(COMMANDS[c]), row.answers[c]);
            wind_down(row.activity);
        }
    }
}
