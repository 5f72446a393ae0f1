// WAV files as a user drops them or as clips arrive: the input is the whole file. Each reader is
// run on it: the layout search, the count of data present, the data reader, the copy into an
// export, the silence measurement and the dropped-file report.
//
// Invariants: no reader reports or copies more data than the file holds, the data reader gives
// exactly the file's bytes after the header, the export copy gives the same bytes, the layout
// search shows at most one message, and the report names the file and describes it exactly
// when its measurement succeeds (a file whose name could not be read is named and not opened).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/dropped_files.h"
#include "audio/clip_analysis.h"
#include "audio/pcm.h"
#include "audio/wav_file.h"
#include "base/settings.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/headless/message_box.h"

static std::string g_wav_path, g_export_path;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start();
    g_wav_path = std::string(FUZZ_FOLDER) + "\\dropped.wav";
    g_export_path = std::string(FUZZ_FOLDER) + "\\export.wav";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_reset();
    memory_file_put(g_wav_path, data, size);

    // The layout search and the data it finds present.
    FILE* file = open_file(g_wav_path.c_str(), "rb");
    int32_t channels = 0, rate = 0, bits = 0;
    int32_t declared = find_wav_data(file, &channels, &rate, &bits);
    fuzz_expect(headless_shown_boxes().size() <= 1, "the layout search shows at most one message");
    fuzz_expect(declared >= 0, "the declared size is not negative");
    int64_t start = file_tell(file);
    int32_t present = wav_data_present(file, declared);
    fuzz_expect(file_tell(file) == start, "counting the data leaves the file where it was");
    fuzz_expect(present >= 0 && present <= declared, "no more data present than declared");
    fuzz_expect(present == 0 || int64_t(present) <= int64_t(size) - start, "no more data present than the file holds");
    fclose(file);

    // The data reader gives exactly the bytes after the header.
    PcmFormat format;
    std::vector<uint8_t> pcm;
    bool read = read_wav_pcm(g_wav_path.c_str(), &format, &pcm);
    fuzz_expect(read == (declared != 0), "the data reader accepts what the layout search accepts");
    fuzz_expect(pcm.size() == size_t(present), "the data reader reads the data present");
    fuzz_expect(pcm.empty() || memcmp(pcm.data(), data + start, pcm.size()) == 0, "the data reader gives the file's bytes");
    if (read)
        fuzz_expect(format.channels == channels && format.sample_rate == rate && format.bits_per_sample == bits,
                    "the data reader gives the header's format");

    // The export's copy of the data gives the same bytes.
    FILE* out = open_file(g_export_path.c_str(), "wb");
    int appended = append_wav_data(out, g_wav_path.c_str());
    fclose(out);
    std::string copied;
    memory_file_get(g_export_path, &copied);
    fuzz_expect(appended == (read ? 1 : 0), "the export copies what the data reader reads");
    fuzz_expect(copied.size() == pcm.size() && (pcm.empty() || memcmp(copied.data(), pcm.data(), pcm.size()) == 0),
                "the export copies the data present");

    // The silence measurement stays within the data.
    double head = -1, tail = 0, total = -1;
    int32_t ch = 0, sr = 0, width = 0;
    int measured = read_wav_file(g_wav_path.c_str(), g_settings.threshold, &head, &tail, &total, &ch, &sr, &width);
    fuzz_expect(!measured || read, "only a readable file is measured");
    if (measured) {
        double bytes_per_second = double(int64_t(width) * sr * ch / 8);
        double frame = double(frame_size(width, ch));
        double data_bytes = double(pcm.size());
        fuzz_expect(bytes_per_second > 0 && frame > 0, "a measured file has frames and time");
        fuzz_expect(total >= 0 && total * bytes_per_second <= data_bytes * (1 + 1e-12), "the length is the data present");
        fuzz_expect(head >= 0 && head * bytes_per_second <= (data_bytes + frame) * (1 + 1e-12),
                    "the head lies within the data");
        fuzz_expect(tail < total, "the tail starts before the end");
    }

    // The report names the file, and describes it when it could be measured.
    std::string report = dropped_file_report({DroppedFile(g_wav_path)});
    std::string name_line = "[ " + g_wav_path + " ]\r\n";
    fuzz_expect(report.compare(0, name_line.size(), name_line) == 0, "the report names the file");
    fuzz_expect((report.size() > name_line.size()) == (measured != 0), "the report describes a measured file");
    // A file whose name could not be read is named, never opened.
    size_t boxes = headless_shown_boxes().size();
    report = dropped_file_report({DroppedFile(g_wav_path, false)});
    fuzz_expect(headless_shown_boxes().size() == boxes, "a file whose name could not be read is not opened");
    fuzz_expect(report.compare(0, name_line.size(), name_line) == 0 && report.size() > name_line.size(),
                "the report names a file whose name could not be read and says so");
    return 0;
}
