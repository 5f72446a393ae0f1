// Helpers shared by the tests: scratch files, fixtures, byte builders and synthesised audio.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/pcm.h"

typedef std::vector<uint8_t> Bytes;

// A fresh scratch folder for this test program (relative to the working folder), made once.
const std::string& scratch_dir();
// scratch_dir() + '\\' + name: paths are formed the program's way, with backslashes.
std::string scratch_path(const std::string& name);
// A file of the generated fixtures (scripts/make-fixtures.sh); fails the test when the fixture
// folder is not set.
std::string fixture_path(const std::string& name);

void write_bytes(const std::string& path, const Bytes& bytes);
// Text files as byte strings (Shift-JIS, line ends as they stand).
void write_text(const std::string& path, const std::string& text);
std::string read_text(const std::string& path);
Bytes bytes_of(const std::string& text);
std::string text_of(const Bytes& bytes);
Bytes read_bytes(const std::string& path);
bool file_exists(const std::string& path);
// Whether a temporary WAV file of the kind earlier versions wrote while reading
// (hinarekota_temp.wav, hinarekota_temp_2.wav) lies in the program's folder.
bool temp_wav_left();

// Little-endian pieces for building files by hand.
void put_u16(Bytes& b, uint32_t v);
void put_u32(Bytes& b, uint32_t v);
void put_tag(Bytes& b, const char* four);

// A WAV file in the program's own 44-byte layout around the given PCM bytes.
Bytes make_wav(const PcmFormat& format, const Bytes& pcm);

// 16-bit PCM bytes of the given sample values, interleaved as given.
Bytes pcm16(const std::vector<int32_t>& samples);
// Sample values of 16-bit PCM bytes.
std::vector<int32_t> samples16(const Bytes& pcm);
// A sine of the given frequency and amplitude, 16-bit mono.
std::vector<int32_t> sine(double frequency, double amplitude, int sample_rate, int frames);

// Encodes 16-bit PCM into an OGG Vorbis file with the reference encoder; true on success.
bool encode_ogg(const std::string& path, const PcmFormat& format, const Bytes& pcm, float quality = 0.4f);

// Shift-JIS text as UTF-8, for readable failure messages.
std::string u8(const std::string& sjis);
// Shift-JIS text as UTF-8 with CR, LF and tab escaped, shortened past 120 characters.
std::string shown(const std::string& sjis);
