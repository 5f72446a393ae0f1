// The studio's rules: a reader records the verses of a voice, or brings them in as WAV files,
// and the program writes them as the voice's recordings.
//
// A new voice is made in a workshop folder, "録音中@" and its name, which the voice scan does not
// take for a voice (its name does not begin with "@"): a half-recorded voice can never be chosen,
// nor stop the program at its next start. When its last required verse is written, the workshop
// becomes the folder "@" + name and the voice joins the voice menu. A voice that is already
// complete is recorded in its own folder, one accepted verse at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/pcm.h"

// The verses a voice holds, in the studio's list: the prelude's upper and lower verse, then each
// card's upper and lower verse.
enum { STUDIO_VERSE_COUNT = 202 };

struct StudioVerse {
    int32_t card;  // 0 (the prelude) .. 100
    int half;      // 1: the upper verse (kaminoku), 2: the lower verse (simonoku)
};

// The verse at a list index 0..STUDIO_VERSE_COUNT-1.
StudioVerse studio_verse(int index);
// Its list index.
int studio_verse_index(int32_t card, int half);
// Whether a complete voice must have it (every verse but the prelude's upper one).
bool studio_verse_required(int index);
// The verse as the list names it: "序歌 上", "序歌 下", "1 上" .. "100 下".
std::string studio_verse_label(int index);

// The folder name of a voice still being made: "録音中@" + name.
extern const char WORKSHOP_MARK[];

// A voice the studio records into.
struct StudioVoice {
    std::string name;    // the voice's name, the folder name after "@"
    std::string prefix;  // the recordings' file-name prefix
    bool workshop;       // still being made: its folder is the workshop's
};

// The voices the studio offers: the complete ones of the voice menu, in its order, then the
// workshops beside the executable in the order the folders are found.
std::vector<StudioVoice> studio_voices();

// How a name for a new voice was judged.
enum VoiceNameCheck {
    VOICE_NAME_OK,
    VOICE_NAME_EMPTY,
    VOICE_NAME_NOT_PLAIN,  // not a plain folder name: a separator, a character Windows refuses, a
                           // device name, a trailing dot or space
    VOICE_NAME_TAKEN,      // a voice or a workshop of that name exists
    VOICE_NAME_TOO_LONG,   // its recordings' paths would not fit
};
// Judges a Shift-JIS name for a new voice (its prefix will be the same name).
VoiceNameCheck check_new_voice_name(const std::string& name);
// The message for a name that was refused.
const char* voice_name_message(VoiceNameCheck check);
// The message for a name typed with a character that has no Shift-JIS form.
extern const char VOICE_NAME_NOT_SJIS_TEXT[];

// Makes the workshop of a new voice (whose name passed check_new_voice_name); false when the
// folder cannot be made.
bool make_workshop(const std::string& name);

// The folder of a voice, and the path of one of its recordings (by list index).
std::string studio_folder(const StudioVoice& voice);
std::string studio_clip_path(const StudioVoice& voice, int index);

// Which verses of the voice have a recording, by list index.
std::vector<bool> recorded_verses(const StudioVoice& voice);
// Whether every required verse is recorded.
bool voice_complete(const std::vector<bool>& recorded);
// The first verse from index on (wrapping round) that has no recording, or -1 when none lacks one.
int next_missing_verse(const std::vector<bool>& recorded, int index);

// The format of the voice's recordings: that of the first recording in list order that can be
// read; false when it has none (its first recording will set it).
bool voice_recording_format(const StudioVoice& voice, PcmFormat* format);

// How writing a take ended.
enum TakeWrite {
    TAKE_WRITTEN,
    TAKE_SILENT,       // nothing in it reaches the threshold: nothing written
    TAKE_NOT_ENCODED,  // the encoder refused its format
    TAKE_NOT_WRITTEN,  // the file could not be written: the old one, if any, is whole
};
// Trims a take (16-bit, in format) and encodes it into bytes as its recording will hold it;
// TAKE_WRITTEN when bytes hold it, TAKE_SILENT or TAKE_NOT_ENCODED when not.
TakeWrite encode_take(const PcmFormat& format, const int16_t* samples, size_t frames, double threshold,
                      std::string* bytes);
// Trims a take (16-bit, in format) and writes it, encoded, as the recording of the verse at
// index, replacing an old one in one step.
TakeWrite write_take(const StudioVoice& voice, int index, const PcmFormat& format, const int16_t* samples,
                     size_t frames, double threshold);

// How making a complete workshop a voice ended.
enum WorkshopOpening {
    WORKSHOP_OPENED,      // the folder is "@" + name now (or the voice was no workshop)
    WORKSHOP_NAME_TAKEN,  // a file or folder "@" + name is there: nothing was renamed
    WORKSHOP_REFUSED,     // the system refused the rename: another program (Explorer showing the
                          // folder, a player with one of its files open) may hold it
};
// Makes a complete workshop the voice "@" + name; the voice menu then lists it (voice->workshop
// becomes false). Otherwise the workshop stays as it was.
WorkshopOpening open_workshop_voice(StudioVoice* voice);
