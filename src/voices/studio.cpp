#include "voices/studio.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/ogg_decoder.h"
#include "audio/ogg_encoder.h"
#include "audio/take.h"
#include "base/app_paths.h"
#include "base/current_voice.h"
#include "base/device_names.h"
#include "base/user_file.h"
#include "platform/files.h"
#include "platform/text.h"

const char WORKSHOP_MARK[] = "録音中@";
const char VOICE_NAME_NOT_SJIS_TEXT[] = "この名前には、読手の名前に使えない文字があります。";

StudioVerse studio_verse(int index) { return StudioVerse{int32_t(index / 2), index % 2 == 0 ? 1 : 2}; }

int studio_verse_index(int32_t card, int half) { return int(card) * 2 + (half == 1 ? 0 : 1); }

bool studio_verse_required(int index) { return index != 0; }

std::string studio_verse_label(int index)
{
    StudioVerse verse = studio_verse(index);
    std::string card = verse.card == 0 ? std::string("序歌") : std::to_string(verse.card);
    return card + (verse.half == 1 ? " 上" : " 下");
}

std::string studio_folder(const StudioVoice& voice)
{
    return std::string(g_app_paths.base_dir) + "\\" + (voice.workshop ? WORKSHOP_MARK : "@") + voice.name;
}

std::string studio_clip_path(const StudioVoice& voice, int index)
{
    StudioVerse verse = studio_verse(index);
    char tail[32];
    snprintf(tail, sizeof tail, "_%03d_%d.ogg", int(verse.card), verse.half);
    return studio_folder(voice) + "\\" + voice.prefix + tail;
}

// The prefix of a workshop's recordings: the part before "_NNN_H.ogg" of the first file found
// that has such an ending, or the voice's name when it has none yet.
static std::string workshop_prefix(const std::string& folder, const std::string& name)
{
    std::vector<FolderEntry> entries;
    list_folder(folder.c_str(), &entries);
    for (const FolderEntry& entry : entries) {
        const std::string& n = entry.name;
        if (entry.is_folder || !entry.exact || n.size() < 10) continue;
        const char* tail = n.c_str() + n.size() - 10;  // "_NNN_H.ogg"
        if (tail[0] == '_' && isdigit((unsigned char)tail[1]) && isdigit((unsigned char)tail[2])
            && isdigit((unsigned char)tail[3]) && tail[4] == '_' && (tail[5] == '1' || tail[5] == '2')
            && strcmp(tail + 6, ".ogg") == 0)
            return n.substr(0, n.size() - 10);
    }
    return name;
}

std::vector<StudioVoice> studio_voices()
{
    std::vector<StudioVoice> voices;
    for (const std::string& name : g_yomite_names) {
        std::string prefix;
        // A voice of the menu that lost its prelude file has no prefix to record with.
        if (find_clip_prefix(name.c_str(), &prefix) == PRELUDE_FOUND) voices.push_back({name, prefix, false});
    }
    std::vector<FolderEntry> entries;
    list_folder(g_app_paths.base_dir, &entries);
    const size_t mark = strlen(WORKSHOP_MARK);
    for (const FolderEntry& entry : entries) {
        if (!entry.is_folder || !entry.exact || entry.name.size() <= mark
            || entry.name.compare(0, mark, WORKSHOP_MARK) != 0)
            continue;
        std::string name = entry.name.substr(mark);
        std::string folder = std::string(g_app_paths.base_dir) + "\\" + entry.name;
        voices.push_back({name, workshop_prefix(folder, name), true});
    }
    return voices;
}

// Whether the Shift-JIS name is a plain folder name: no control character and none of
// \ / : * ? " < > | outside the trail bytes of double-byte characters, not "." or "..", no dot or
// space at its end (Windows drops them), no device name.
static bool plain_name(const std::string& name)
{
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = (unsigned char)name[i];
        if (sjis_lead_byte(c)) {
            if (i + 1 >= name.size()) return false;  // half a character
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7F || strchr("\\/:*?\"<>|", c)) return false;
    }
    char last = name.back();
    // The last byte is a single-byte character here: a trail byte was stepped over above, and a
    // name ending in a double-byte character whose trail is '.' or ' ' cannot occur (trail bytes
    // start at 0x40).
    if (last == '.' || last == ' ') return false;
    return !windows_device_name(name);
}

VoiceNameCheck check_new_voice_name(const std::string& name)
{
    if (name.empty()) return VOICE_NAME_EMPTY;
    if (!plain_name(name)) return VOICE_NAME_NOT_PLAIN;
    const std::string base = g_app_paths.base_dir;
    if (path_exists((base + "\\@" + name).c_str()) || path_exists((base + "\\" + WORKSHOP_MARK + name).c_str()))
        return VOICE_NAME_TAKEN;
    // The longest path of the voice: its workshop's (the mark is longer than "@") or its own
    // folder's, with the temporary name a save writes first, which is as long.
    StudioVoice voice{name, name, true};
    if (studio_clip_path(voice, STUDIO_VERSE_COUNT - 1).size() >= PATH_SIZE) return VOICE_NAME_TOO_LONG;
    return VOICE_NAME_OK;
}

const char* voice_name_message(VoiceNameCheck check)
{
    switch (check) {
    case VOICE_NAME_EMPTY: return "読手の名前を入れてください。";
    case VOICE_NAME_NOT_PLAIN:
        return "この名前はフォルダの名前に使えません。\r\n\\ / : * ? \" < > | の文字、末尾の点や空白、CON や NUL などの名前は使えません。";
    case VOICE_NAME_TAKEN: return "この名前の読手はもうあります。";
    case VOICE_NAME_TOO_LONG: return "名前が長すぎます。";
    case VOICE_NAME_OK: break;
    }
    return "";
}

bool make_workshop(const std::string& name)
{
    return make_folder((std::string(g_app_paths.base_dir) + "\\" + WORKSHOP_MARK + name).c_str());
}

std::vector<bool> recorded_verses(const StudioVoice& voice)
{
    std::vector<bool> recorded(STUDIO_VERSE_COUNT);
    for (int i = 0; i < STUDIO_VERSE_COUNT; ++i) recorded[size_t(i)] = path_exists(studio_clip_path(voice, i).c_str());
    return recorded;
}

bool voice_complete(const std::vector<bool>& recorded)
{
    for (int i = 0; i < STUDIO_VERSE_COUNT; ++i)
        if (studio_verse_required(i) && !recorded[size_t(i)]) return false;
    return true;
}

int next_missing_verse(const std::vector<bool>& recorded, int index)
{
    for (int n = 0; n < STUDIO_VERSE_COUNT; ++n) {
        int i = (index + n) % STUDIO_VERSE_COUNT;
        if (!recorded[size_t(i)]) return i;
    }
    return -1;
}

bool voice_recording_format(const StudioVoice& voice, PcmFormat* format)
{
    for (int i = 0; i < STUDIO_VERSE_COUNT; ++i) {
        std::string path = studio_clip_path(voice, i);
        if (path_exists(path.c_str()) && ogg_format(path.c_str(), format)) return true;
    }
    return false;
}

TakeWrite encode_take(const PcmFormat& format, const int16_t* samples, size_t frames, double threshold,
                      std::string* bytes)
{
    bytes->clear();
    TakeSpan span;
    if (!trim_take(format, samples, frames, threshold, &span)) return TAKE_SILENT;
    if (!encode_ogg(format, samples + span.first * size_t(format.channels), span.end - span.first, STUDIO_OGG_QUALITY,
                    bytes))
        return TAKE_NOT_ENCODED;
    return TAKE_WRITTEN;
}

TakeWrite write_take(const StudioVoice& voice, int index, const PcmFormat& format, const int16_t* samples,
                     size_t frames, double threshold)
{
    std::string bytes;
    TakeWrite encoded = encode_take(format, samples, frames, threshold, &bytes);
    if (encoded != TAKE_WRITTEN) return encoded;
    return write_user_file(studio_clip_path(voice, index).c_str(), bytes) ? TAKE_WRITTEN : TAKE_NOT_WRITTEN;
}

WorkshopOpening open_workshop_voice(StudioVoice* voice)
{
    if (!voice->workshop) return WORKSHOP_OPENED;
    const std::string from = studio_folder(*voice);
    const std::string to = std::string(g_app_paths.base_dir) + "\\@" + voice->name;
    // The rename fails alike for both causes; asking first tells the player which to mend.
    if (path_exists(to.c_str())) return WORKSHOP_NAME_TAKEN;
    if (!rename_folder(from.c_str(), to.c_str()))
        return path_exists(to.c_str()) ? WORKSHOP_NAME_TAKEN : WORKSHOP_REFUSED;  // made meanwhile, or held
    voice->workshop = false;
    return WORKSHOP_OPENED;
}
