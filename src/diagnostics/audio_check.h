// The check of every clip file of a voice: present, decodable, and all in one PCM format.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The two texts of a check run, as the audio check window shows them (Shift-JIS, CR LF).
struct AudioCheckReport {
    std::string info;    // "-- 音声ファイル情報 --" and one entry per readable file
    std::string result;  // "-- 結果 --", the errors and the summary
    int errors = 0;
};

enum AudioCheckText { CHECK_INFO_TEXT, CHECK_RESULT_TEXT };

// Checks the 201 required clips of the voice at the index; calls show after every change of a
// text, so that a window can show the progress. The active voice stays the reading's throughout.
AudioCheckReport run_audio_check(int32_t yomite_index,
                                 const std::function<void(AudioCheckText, const std::string&)>& show);
