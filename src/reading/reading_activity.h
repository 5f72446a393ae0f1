// What holds the reading now, and which commands each holder lets through: one answer for every
// window and command that must not act while something else owns the wave output, the order or
// the tables, instead of a check written again at each of them.
#pragma once

// What holds the reading, from the strongest: when several are under way at once (a countdown
// beside the levelling, say), the first of them in this order answers.
enum ReadingActivity {
    ACTIVITY_EXPORT,              // an export runs (its modal window is up)
    ACTIVITY_STUDIO,              // the studio window is open
    ACTIVITY_MEMORISATION,        // the memorisation time counts down
    ACTIVITY_MEMORISATION_CHIME,  // ... and its signal chime plays
    ACTIVITY_LEVELLING,           // the volume levelling measures (its modal window is up)
    ACTIVITY_STEP,                // a step: its start delay or its verses (the menus are grayed)
    ACTIVITY_AUTO_READ_WAIT,      // the wait between two steps under auto-read
    ACTIVITY_CHIME,               // a chime of the memorisation time plays after its countdown
    ACTIVITY_ASIDE_PLAY,          // a preview (♪), a try (試す), a verse read again (もう一度) or a take (試聴) plays
    ACTIVITY_IDLE,                // nothing plays or waits
    READING_ACTIVITIES
};

// The commands and actions that ask whether they may act now.
enum ActivityCommand {
    ACT_READ,              // a press of the read button or the joystick, the auto-read timer
    ACT_READ_AGAIN,        // もう一度 (and the R key)
    ACT_TRY,               // 試す of the reading settings window
    ACT_PREVIEW,           // ♪ of the adjustment windows
    ACT_ADJUSTMENT_INPUT,  // the adjustment windows' other controls (values, cards, save, close)
    ACT_SET_CHANGES,       // the card set editor's OK
    ACT_STUDIO,            // 読手 › 録音(&R)...
    ACT_EXPORT,            // WAVファイルに出力(&W)
    ACT_LEVELLING,         // 読手 › 音量をそろえる(&L)
    ACT_MEMORISATION,      // 暗記時間(&T)
    ACT_PREPARE,           // the next step's clips prepared again at once (new settings, new recordings)
    ACT_SOUND_CHIME,       // a chime of the memorisation time that waits sounds now
    ACT_SAME_ORDER,        // 同じ順番で最初から(&O)
    ACTIVITY_COMMANDS
};

// How a command is answered.
enum ActivityAnswer {
    ACTIVITY_ALLOWS,         // it acts
    ACTIVITY_REFUSES,        // it does nothing, and tells the user `refusal` when that is set
    ACTIVITY_ASKS_TO_STOP,   // it asks whether to stop the countdown instead ("暗記時間を中止しますか？")
};

struct ActivityRule {
    ActivityAnswer answer;
    const char* refusal;  // the text of the box a refusal shows (caption and buttons are the caller's); null: silent
};

// What holds the reading now. Window's thread only.
ReadingActivity reading_activity();
// How the activity answers the command (the table).
ActivityRule activity_rule(ReadingActivity activity, ActivityCommand command);
// How what holds the reading now answers the command.
ActivityRule current_rule(ActivityCommand command);
// Whether the command acts now.
bool activity_allows(ActivityCommand command);

// The holders that are windows or long runs, each set by its owner as it begins and cleared as it
// ends (the one writer of each flag).
enum ReadingHold { HOLD_EXPORT, HOLD_STUDIO, HOLD_LEVELLING, READING_HOLDS };
void set_reading_hold(ReadingHold hold, bool on);
// Whether the hold is set.
bool reading_hold(ReadingHold hold);

// No hold set (start-up state; tests).
void reset_reading_activity();
