/*
 * Supplies the tests with scratch and fixture paths, whole-file reading and writing, little-endian
 * byte builders, and PCM, WAV and OGG data made from sample values. Files are opened through
 * open_file on paths joined with backslashes, the way the program forms its own. The put functions
 * append to the caller's buffer, and make_wav and pcm16 are built on them. File errors are
 * recorded as test failures rather than returned, so a caller may go on with an empty result.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ogg_writer.h"
#include "base/app_paths.h"
#include "platform/files.h"
#include "platform/text.h"

const std::string& scratch_dir()
{
    static std::string dir;
    // The first call picks the name and clears any folder left under it. The exit handler is
    // registered after dir is constructed, so it runs before dir is destroyed; its own call to
    // scratch_dir() finds the name set and only returns it.
    if (dir.empty()) {
        std::random_device rd;
        dir = "scratch-" + std::to_string(rd() % 1000000);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        atexit([] { std::filesystem::remove_all(scratch_dir()); });
    }
    return dir;
}

std::string scratch_path(const std::string& name) { return scratch_dir() + "\\" + name; }

std::string fixture_path(const std::string& name)
{
    const char* dir = getenv("HINAREKOTA_FIXTURES");
    if (!dir || !*dir) {
        ADD_FAILURE() << "HINAREKOTA_FIXTURES is not set (run the tests through ctest)";
        return name;
    }
    return std::string(dir) + "\\" + name;
}

void write_bytes(const std::string& path, const Bytes& bytes)
{
    FILE* f = open_file(path.c_str(), "wb");
    // A failed ASSERT marks the test failed but leaves only this function; the caller carries on.
    ASSERT_NE(f, nullptr) << path;
    if (!bytes.empty()) {
        ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    fclose(f);
}

Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }
std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
void write_text(const std::string& path, const std::string& text) { write_bytes(path, bytes_of(text)); }
std::string read_text(const std::string& path) { return text_of(read_bytes(path)); }

Bytes read_bytes(const std::string& path)
{
    Bytes bytes;
    FILE* f = open_file(path.c_str(), "rb");
    if (!f) {
        ADD_FAILURE() << "cannot open " << u8(path);
        return bytes;
    }
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    fclose(f);
    return bytes;
}

bool file_exists(const std::string& path)
{
    FILE* f = open_file(path.c_str(), "rb");
    if (f) fclose(f);
    return f != nullptr;
}

bool temp_wav_left()
{
    const std::string base = g_app_paths.base_dir;
    return file_exists(base + "\\hinarekota_temp.wav") || file_exists(base + "\\hinarekota_temp_2.wav");
}

void put_u16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void put_u32(Bytes& b, uint32_t v)
{
    // Low half first: 0x12345678 becomes 78 56 34 12.
    put_u16(b, v & 0xFFFF);
    put_u16(b, v >> 16);
}

void put_tag(Bytes& b, const char* four)
{
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(four[i]));
}

Bytes make_wav(const PcmFormat& format, const Bytes& pcm)
{
    Bytes b;
    uint32_t align = (format.bits_per_sample / 8) * format.channels;
    put_tag(b, "RIFF");
    // The RIFF size leaves out its own 8 bytes: the 44-byte header less 8, plus the data, so 100
    // bytes of PCM give 136.
    put_u32(b, uint32_t(36 + pcm.size()));
    put_tag(b, "WAVE");
    put_tag(b, "fmt ");
    put_u32(b, 16);
    put_u16(b, 1);
    put_u16(b, format.channels);
    put_u32(b, format.sample_rate);
    put_u32(b, format.sample_rate * align);
    put_u16(b, align);
    put_u16(b, format.bits_per_sample);
    put_tag(b, "data");
    put_u32(b, uint32_t(pcm.size()));
    b.insert(b.end(), pcm.begin(), pcm.end());
    return b;
}

Bytes pcm16(const std::vector<int32_t>& samples)
{
    Bytes b;
    for (int32_t s : samples) put_u16(b, uint16_t(int16_t(s)));
    return b;
}

std::vector<int32_t> samples16(const Bytes& pcm)
{
    std::vector<int32_t> s;
    // Joining the two bytes unsigned and then casting restores the sign: FE FF is 0xFFFE, which is
    // -2. An odd last byte is ignored.
    for (size_t i = 0; i + 1 < pcm.size(); i += 2) s.push_back(int16_t(uint16_t(pcm[i] | pcm[i + 1] << 8)));
    return s;
}

std::vector<int32_t> sine(double frequency, double amplitude, int sample_rate, int frames)
{
    std::vector<int32_t> s(frames);
    for (int i = 0; i < frames; ++i) s[i] = int32_t(std::lround(amplitude * std::sin(2 * M_PI * frequency * i / sample_rate)));
    return s;
}

bool encode_ogg(const std::string& path, const PcmFormat& format, const Bytes& pcm, float quality)
{
    std::vector<int16_t> samples(pcm.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(uint16_t(pcm[2 * i] | pcm[2 * i + 1] << 8));
    return write_ogg_file(path.c_str(), samples, format.channels, format.sample_rate, quality);
}

std::string u8(const std::string& sjis) { return sjis_to_utf8(sjis); }

std::string shown(const std::string& sjis)
{
    std::string out;
    for (char c : u8(sjis)) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    // The limit is measured on the escaped UTF-8 text, while the length in brackets is that of the
    // Shift-JIS original.
    return out.size() > 120 ? out.substr(0, 120) + "...(" + std::to_string(sjis.size()) + " bytes)" : out;
}
