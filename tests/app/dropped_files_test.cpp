/*
 * Checks the text shown for files dropped on the program: a line with each path, then its format
 * and the silence at both ends. The tests write small WAV files with known loud and silent
 * stretches into a folder of their own, build the report as a string or let it be shown in a
 * message box, and compare the wording exactly. Times are worked out from frame counts, so
 * changing a length means changing the expected text too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/dropped_files.h"
#include "platform/files.h"
#include "platform/headless/message_box.h"
#include "support/program_state.h"
#include "support/test_support.h"

// A WAV file of 16-bit PCM: `head` silent frames, loud frames up to `loud_end`, silence to
// `total` frames (every channel alike).
static std::string wav_file(const std::string& dir, const char* name, int rate, int channels, int head, int loud_end,
                            int total)
{
    std::vector<int32_t> samples;
    // Samples are interleaved, so every frame pushes one value per channel; head and loud_end
    // count frames, not samples.
    for (int frame = 0; frame < total; frame++)
        for (int ch = 0; ch < channels; ch++) samples.push_back(frame >= head && frame < loud_end ? 8000 : 0);
    std::string path = dir + "\\" + name;
    write_bytes(path, make_wav(PcmFormat{16, rate, channels}, pcm16(samples)));
    return path;
}

TEST(DroppedFiles, EachFileGivesItsFormatAndSilencesInDropOrder)
{
    std::string dir = reset_program_state("dropped");
    std::vector<DroppedFile> paths = {
        // 0.25 s of silence, sound to 3.0 s, 3.5 s in all.
        wav_file(dir, "mono.wav", 22050, 1, 5512 + 1, 66150 + 1, 77175),
        wav_file(dir, "stereo.wav", 44100, 2, 0, 4410, 44100),
        // The last frame is loud: the tail is that one frame.
        wav_file(dir, "six.wav", 8000, 6, 800, 8000, 8000),
    };
    std::string report = dropped_file_report(paths);
    // The first loud frame gives the head: 5513 / 22050 = 0.250. The tail runs from the last loud
    // frame, 66150, to the end: 11025 / 22050 = 0.500. For the six-channel file 800 / 8000 =
    // 0.100; counting samples instead would give 0.600.
    std::string expected = "[ " + paths[0].path + " ]\r\n<< 16 bit, 22050 Hz, MONO >> HEAD = 0.250 sec , TAIL = 0.500 sec\r\n" +
                           "[ " + paths[1].path + " ]\r\n<< 16 bit, 44100 Hz, STEREO >> HEAD = 0.000 sec , TAIL = 0.900 sec\r\n" +
                           "[ " + paths[2].path + " ]\r\n<< 16 bit, 8000 Hz, 6 ch >> HEAD = 0.100 sec , TAIL = 0.000 sec\r\n";
    EXPECT_EQ(shown(report), shown(expected));

    report_dropped_files(paths);
    ASSERT_EQ(headless_shown_boxes().size(), 1u);
    EXPECT_EQ(headless_shown_boxes()[0].text, expected);
    EXPECT_EQ(u8(headless_shown_boxes()[0].caption), u8("んぺ"));
    EXPECT_EQ(headless_shown_boxes()[0].owner, TEST_MAIN_WINDOW);
}

TEST(DroppedFiles, AFileThatIsNotWavGetsItsNameAfterItsOwnMessage)
{
    std::string dir = reset_program_state("dropped-bad");
    std::string bad = dir + "\\notes.txt";
    write_text(bad, "not a wave file at all, just some words");
    std::string good = wav_file(dir, "good.wav", 22050, 1, 0, 2205, 22050);
    report_dropped_files({bad, good});
    const std::vector<ShownBox>& boxes = headless_shown_boxes();
    // The unreadable file raises a box of its own first, so the report is the second one, and
    // there the file has a name line with no format line.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(u8(boxes[1].caption), u8("んぺ"));
    EXPECT_EQ(shown(boxes[1].text),
              shown("[ " + bad + " ]\r\n[ " + good + " ]\r\n<< 16 bit, 22050 Hz, MONO >> HEAD = 0.000 sec , TAIL = 0.900 sec\r\n"));
}

TEST(DroppedFiles, AVeryLongDropEndsWithACountOfTheRest)
{
    std::string dir = reset_program_state("dropped-many");
    std::string one = wav_file(dir, "one.wav", 22050, 1, 0, 2205, 22050);
    // The same file repeated is enough, since repeated paths are listed separately; five more than
    // the limit must appear only as a number.
    std::vector<DroppedFile> paths(DROPPED_FILES_SHOWN + 5, one);
    std::string report = dropped_file_report(paths);
    size_t blocks = 0;
    for (size_t at = report.find("[ "); at != std::string::npos; at = report.find("[ ", at + 1)) blocks++;
    EXPECT_EQ(blocks, (size_t)DROPPED_FILES_SHOWN);
    std::string tail = "ほか 5 個のファイル\r\n";
    // Without this check a shorter report would wrap the unsigned subtraction and make substr
    // throw.
    ASSERT_GE(report.size(), tail.size());
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
}

// A file whose name has no exact Shift-JIS form is named as unreadable and never opened: its
// look-alike form ("a\\b.wav" for "a¥b.wav") would be another file, here a real WAV file.
TEST(DroppedFiles, AFileWhoseNameCannotBeReadIsNamedAsUnreadable)
{
    std::string dir = reset_program_state("dropped-unnamed");
    // The folder must exist for the look-alike path to be a real file that a wrong opening would
    // find.
    make_folder((dir + "\\a").c_str());
    wav_file(dir, "a\\b.wav", 22050, 1, 0, 2205, 22050);
    std::string good = wav_file(dir, "good.wav", 22050, 1, 0, 2205, 22050);
    report_dropped_files({DroppedFile(dir + "\\a<U+00A5>b.wav", false), good});
    const std::vector<ShownBox>& boxes = headless_shown_boxes();
    // One box only: unlike a file that is not WAV, this one brings no message of its own.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(shown(boxes[0].text),
              shown("[ " + dir + "\\a<U+00A5>b.wav ]\r\n<< ファイル名に扱えない文字が含まれているため、読めません >>\r\n"
                    "[ " + good + " ]\r\n<< 16 bit, 22050 Hz, MONO >> HEAD = 0.000 sec , TAIL = 0.900 sec\r\n"));
}
