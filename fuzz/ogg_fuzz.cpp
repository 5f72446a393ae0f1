// OGG Vorbis recordings as a voice folder holds them: the input is the whole file, decoded into
// a WAV file with the decoder's page check, then read back as a clip; and the same bytes decoded
// from memory, as a take heard in the studio is.
//
// The checksum of every whole page is rewritten before decoding: a mutated byte would otherwise
// fail the checksum and stop at the page check, and the fuzzer would never reach the headers and
// packets behind it. A bad checksum is a plain refusal, tested in the unit suite.
//
// Invariants: a failed decode leaves no partial WAV file (the old file, or none); a successful
// one leaves a WAV file of the program's 44-byte layout and, unless the stream holds no sample,
// in 16 bits and whole frames, that reads back and measures as a clip. The decode from memory
// succeeds exactly when the file's does, with the WAV file's format and samples.
#include <ogg/ogg.h>

#include <string>
#include <vector>

#include "audio/clip_analysis.h"
#include "audio/ogg_decoder.h"
#include "audio/wav_file.h"
#include "base/settings.h"
#include "fuzz_support.h"

static std::string g_ogg_path, g_wav_path;
static const char OLD_WAV[] = "an older file in the WAV file's place";

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start();
    g_ogg_path = std::string(FUZZ_FOLDER) + "\\@voice\\v_001_1.ogg";
    g_wav_path = std::string(FUZZ_FOLDER) + "\\hinarekota_temp.wav";
    return 0;
}

// Sets the checksum of every page that lies whole in the bytes, as an encoder would.
static void fix_page_checksums(std::string& bytes)
{
    size_t at = 0;
    while ((at = bytes.find("OggS", at)) != std::string::npos) {
        size_t left = bytes.size() - at;
        if (left < 27 || left < 27 + size_t((uint8_t)bytes[at + 26])) break;
        size_t header = 27 + size_t((uint8_t)bytes[at + 26]);
        size_t body = 0;
        for (size_t i = 27; i < header; i++) body += (uint8_t)bytes[at + i];
        if (left < header + body) {
            at++;
            continue;
        }
        ogg_page page;
        page.header = (unsigned char*)&bytes[at];
        page.header_len = long(header);
        page.body = (unsigned char*)&bytes[at + header];
        page.body_len = long(body);
        ogg_page_checksum_set(&page);
        at += header + body;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_reset();
    std::string ogg = fuzz_text(data, size);
    fix_page_checksums(ogg);
    memory_file_put(g_ogg_path, ogg.data(), ogg.size());
    memory_file_put(g_wav_path, OLD_WAV, sizeof OLD_WAV - 1);

    int decoded = decode_ogg(g_ogg_path.c_str(), g_wav_path.c_str());
    PcmFormat in_memory;
    std::vector<uint8_t> memory_pcm;
    fuzz_expect(decode_ogg_memory(OggBytes{ogg.data(), ogg.size()}, &in_memory, &memory_pcm) == decoded,
                "a decode from memory succeeds exactly when the file's does");
    std::string wav;
    bool exists = memory_file_get(g_wav_path, &wav);
    if (!decoded) {
        fuzz_expect(!exists || wav == OLD_WAV, "a failed decode leaves no partial WAV file");
        return 0;
    }

    fuzz_expect(exists, "a decode leaves its WAV file");
    fuzz_expect(wav.size() >= 44, "the decoded WAV file has the 44-byte header");
    // A stream without a sample decodes to a header alone, which every reader takes as no clip.
    if (wav.size() == 44) {
        fuzz_expect(memory_pcm.empty(), "a stream without a sample gives none from memory either");
        return 0;
    }
    PcmFormat format;
    std::vector<uint8_t> pcm;
    fuzz_expect(read_wav_pcm(g_wav_path.c_str(), &format, &pcm), "the decoded WAV file reads back");
    fuzz_expect(memory_pcm == pcm && in_memory.sample_rate == format.sample_rate && in_memory.channels == format.channels,
                "a decode from memory gives the WAV file's format and samples");
    fuzz_expect(format.bits_per_sample == 16 && format.channels >= 1 && format.sample_rate >= 1,
                "the decoded WAV file is 16-bit PCM of the recording's format");
    fuzz_expect(wav.size() == 44 + pcm.size(), "the decoded WAV file has the 44-byte layout");
    fuzz_expect(pcm.size() % size_t(2 * format.channels) == 0, "the decoded WAV file holds whole frames");
    double head, tail, total;
    fuzz_expect(read_wav_file(g_wav_path.c_str(), g_settings.threshold, &head, &tail, &total, nullptr, nullptr, nullptr) == 1,
                "the decoded WAV file measures as a clip");
    return 0;
}
