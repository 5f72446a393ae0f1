#include "reading/reading_activity.h"

#include "reading/memorisation_timer.h"
#include "reading/playback_state.h"
#include "reading/sequencer.h"

// The holds of the windows and long runs, written by set_reading_hold alone.
static bool g_holds[READING_HOLDS];

void set_reading_hold(ReadingHold hold, bool on) { g_holds[hold] = on; }

bool reading_hold(ReadingHold hold) { return g_holds[hold]; }

void reset_reading_activity()
{
    for (bool& hold : g_holds) hold = false;
}

ReadingActivity reading_activity()
{
    // The export and the studio own the reading outright; a countdown goes on under the export,
    // whose rules answer meanwhile.
    if (g_holds[HOLD_EXPORT]) return ACTIVITY_EXPORT;
    if (g_holds[HOLD_STUDIO]) return ACTIVITY_STUDIO;
    if (memorisation_counting()) return g_playback_state == Chime ? ACTIVITY_MEMORISATION_CHIME : ACTIVITY_MEMORISATION;
    // The levelling only measures: a step, a preview or a chime played beside it answers as it
    // would without it, but for what the levelling itself refuses.
    if (g_holds[HOLD_LEVELLING]) return ACTIVITY_LEVELLING;
    if (g_playback_state == ReadingSimonoku || g_playback_state == ReadingKaminoku) return ACTIVITY_STEP;
    if (auto_read_waiting()) return ACTIVITY_AUTO_READ_WAIT;
    if (g_playback_state == Chime) return ACTIVITY_CHIME;
    if (g_playback_state != Idle) return ACTIVITY_ASIDE_PLAY;
    return ACTIVITY_IDLE;
}

// The answers of the table.
static const ActivityRule OK = {ACTIVITY_ALLOWS, nullptr};
static const ActivityRule NO = {ACTIVITY_REFUSES, nullptr};
static const ActivityRule ASK = {ACTIVITY_ASKS_TO_STOP, nullptr};
// The memorisation timer's chime is left to end by itself: the countdown, or the first step after
// it, waits for it.
static const ActivityRule NO_TRY = {ACTIVITY_REFUSES, "読み上げの途中では試せません。"};
// The studio stops the reading while it is open; a step or the memorisation time is ended by the
// player first.
static const ActivityRule NO_STUDIO = {ACTIVITY_REFUSES, "読み上げ中や暗記時間中は録音できません。"};
// A running export leaves the reading the order of its last game of the cards it took when it
// ends, and the studio holds the reading while it is open; the editor stays open so that OK can
// be pressed again then.
static const ActivityRule NO_SETS_EXPORT = {
    ACTIVITY_REFUSES, "WAVファイルの出力中は札セットを変更できません．\r\n出力が終わってからOKを押してください．"};
static const ActivityRule NO_SETS_STUDIO = {
    ACTIVITY_REFUSES, "録音の画面を開いているあいだは札セットを変更できません．\r\n録音の画面を閉じてからOKを押してください．"};

// Which command each activity allows, a row per activity in the order of ReadingActivity and a
// column per command in the order of ActivityCommand. ACT_PREPARE and ACT_SOUND_CHIME also wait
// for the wave output to be free (a preview played during the countdown, say). The game starts
// again (same) whenever a move could be made: not during a step or an export, nor while the
// studio holds the reading.
static const ActivityRule RULES[READING_ACTIVITIES][ACTIVITY_COMMANDS] = {
    //           read again try     preview adjust sets            studio     export levelling memorisation prepare chime same
    /* export */ {NO, NO,   NO_TRY, NO,     NO,    NO_SETS_EXPORT, NO_STUDIO, NO,    NO,       NO,          NO,     NO,   NO},
    // The studio's own 試聴 is the only sound while it is open: no chime either, which a take
    // would record.
    /* studio */ {NO, NO,   NO_TRY, NO,     NO,    NO_SETS_STUDIO, NO_STUDIO, NO,    NO,       NO,          OK,     NO,   NO},
    // A press, or the command again, asks whether to stop the countdown.
    /* memo   */ {ASK, NO,  OK,     OK,     OK,    OK,             NO_STUDIO, OK,    OK,       ASK,         OK,     OK,   OK},
    /* m chime*/ {ASK, NO,  NO_TRY, OK,     OK,    OK,             NO_STUDIO, OK,    OK,       ASK,         NO,     NO,   OK},
    // One long run at a time, each with its own window.
    /* level  */ {OK, OK,   OK,     OK,     OK,    OK,             NO_STUDIO, NO,    NO,       OK,          OK,     OK,   OK},
    // The menus are grayed meanwhile; a press stops the step (or is ignored during its upper verse).
    /* step   */ {OK, NO,   NO_TRY, OK,     OK,    OK,             NO_STUDIO, OK,    OK,       NO,          NO,     NO,   NO},
    // Nothing is read while the wait runs: a change meanwhile is prepared at once.
    /* wait   */ {OK, NO,   NO_TRY, OK,     OK,    OK,             NO_STUDIO, OK,    OK,       OK,          OK,     OK,   OK},
    /* chime  */ {OK, OK,   NO_TRY, OK,     OK,    OK,             OK,        OK,    OK,       OK,          NO,     NO,   OK},
    /* aside  */ {OK, OK,   OK,     OK,     OK,    OK,             OK,        OK,    OK,       OK,          NO,     NO,   OK},
    /* idle   */ {OK, OK,   OK,     OK,     OK,    OK,             OK,        OK,    OK,       OK,          OK,     OK,   OK},
};

ActivityRule activity_rule(ReadingActivity activity, ActivityCommand command) { return RULES[activity][command]; }

ActivityRule current_rule(ActivityCommand command) { return activity_rule(reading_activity(), command); }

bool activity_allows(ActivityCommand command) { return current_rule(command).answer == ACTIVITY_ALLOWS; }
