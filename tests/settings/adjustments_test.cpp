// The per-voice correction files: what a line sets, the exact bytes written, the voice folder's
// path (also with 0x5C second bytes), and saves that cannot be done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/user_file.h"
#include "platform/files.h"
#include "settings/adjustments.h"
#include "support/test_support.h"
#include "voices/voices.h"

namespace {

// One value of a table that differs from the default: card, half (1 or 2), value.
struct Entry {
    int card;
    int half;
    double value;
};

// A table of default_value with the given entries set.
AdjustmentTable table_with(const std::vector<Entry>& entries, double default_value = 0.0)
{
    AdjustmentTable table(ADJUSTMENT_ROWS, {default_value, default_value});
    for (const Entry& e : entries) table[size_t(e.card)][size_t(e.half - 1)] = e.value;
    return table;
}

// Checks all 202 values, naming the first few that differ.
void expect_table(const AdjustmentTable& got, const AdjustmentTable& want, const std::string& input)
{
    ASSERT_EQ(got.size(), size_t(ADJUSTMENT_ROWS)) << shown(input);
    int wrong = 0;
    for (int card = 0; card < ADJUSTMENT_ROWS && wrong < 5; card++)
        for (int half = 0; half < 2; half++)
            if (!(got[size_t(card)][size_t(half)] == want[size_t(card)][size_t(half)])) {
                ADD_FAILURE() << "file: " << shown(input) << "\n  card " << card << " half " << half + 1 << ": got "
                              << got[size_t(card)][size_t(half)] << ", want " << want[size_t(card)][size_t(half)];
                wrong++;
            }
}

// Each test has its own pretend executable's folder holding one voice folder "@<voice>".
class Adjustments : public ::testing::Test {
protected:
    void SetUp() override { use_voice("読手"); }
    // The test program may run every test in one process: leave no voice behind.
    void TearDown() override
    {
        g_yomite_names.clear();
        g_current_yomite = 0;
        for (AdjustmentTable& t : g_working_tables) t.clear();
    }

    void use_voice(const std::string& voice)
    {
        std::string base = scratch_path(std::string("adjust_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(make_folder(base.c_str()));
        ASSERT_TRUE(build_app_paths((base + "\\hinarekota.exe").c_str()));
        g_yomite_names = {"他の声", voice};
        g_current_yomite = 1;
        folder = base + "\\@" + voice;
        ASSERT_TRUE(make_folder(folder.c_str()));
    }

    std::string file(const char* name) const { return folder + "\\" + name; }

    std::string folder;
};

TEST_F(Adjustments, MissingFileGivesTheDefaults)
{
    AdjustmentTable table(5, {9.0, 9.0});
    load_adjustments("pitch.txt", table, 0.0);
    expect_table(table, table_with({}), "(no file)");
    load_adjustments("pitch.txt", table, 1.5);
    expect_table(table, table_with({}, 1.5), "(no file)");
}

TEST_F(Adjustments, LinesSetTheirCardAndHalf)
{
    struct Case {
        std::string file;
        std::vector<Entry> entries;
    } cases[] = {
        // The written form, and the plain one.
        {"007_2 =   1.500\r\n000_1 = -12.250\r\n", {{7, 2, 1.5}, {0, 1, -12.25}}},
        {"5_1=2", {{5, 1, 2}}},
        {"100_2=7\n0_1=-1\n", {{100, 2, 7}, {0, 1, -1}}},
        // Blanks anywhere, even inside the numbers.
        {" 1 0 _ 1 = - 1 . 2 5 \r\n", {{10, 1, -1.25}}},
        {"\t3\t_\t2\t=\t.5\r\n", {{3, 2, 0.5}}},
        // Signs as a decimal conversion takes them; text after the value is ignored.
        {"+7_+2=1\r\n", {{7, 2, 1}}},
        {"3_1=2abc\r\n", {{3, 1, 2}}},
        {"3_1=2=4\r\n", {{3, 1, 2}}},
        {"3_1=1e1\r\n", {{3, 1, 10}}},
        // A later line for the same card and half wins.
        {"3_1=1\r\n3_1=2\r\n3_2=5\r\n", {{3, 1, 2}, {3, 2, 5}}},
        // Outside the table: nothing changes.
        {"101_1=1\r\n-1_1=1\r\n5_0=1\r\n5_3=1\r\n", {}},
        // Numbers beyond 32 bits stay out of range instead of wrapping (4294967301 would wrap to 5).
        {"4294967301_1=1\r\n18446744073709551621_1=1\r\n5_4294967297=1\r\n-4294967291_1=1\r\n99999999999999999999_2=1\r\n", {}},
        // Lines that do not start with the pattern.
        {"// 音量\r\nx3_1=2\r\n3-1=2\r\n3_1:2\r\n_1=2\r\n3_=2\r\n3_1=\r\n3_1=abc\r\n3__1=2\r\n+_1=2\r\n", {}},
        // A value that is no finite number does not match: the earlier value stays.
        {"3_1=4\r\n3_1=1e999\r\n3_1=inf\r\n3_1=nan\r\n3_1=-1e999\r\n", {{3, 1, 4}}},
        // A good line after bad ones, and a last line without its line end.
        {"garbage\r\n\r\n9_2=0.125", {{9, 2, 0.125}}},
    };
    for (const Case& c : cases) {
        write_text(file("speed.txt"), c.file);
        AdjustmentTable table;
        load_adjustments("speed.txt", table, 0.0);
        expect_table(table, table_with(c.entries), c.file);
    }
    // Lines that set nothing leave the default given, not 0.
    write_text(file("speed.txt"), "101_1=1\r\n4_2=3\r\n");
    AdjustmentTable table;
    load_adjustments("speed.txt", table, -2.0);
    expect_table(table, table_with({{4, 2, 3}}, -2.0), "default -2");
}

TEST_F(Adjustments, SavedFilesHoldExactlyTheChangedEntries)
{
    struct Case {
        std::vector<Entry> entries;
        double default_value;
        std::string file;
    } cases[] = {
        {{}, 0.0, ""},
        {{{100, 1, -3}, {0, 2, 0.5}}, 0.0, "000_2 =   0.500\r\n100_1 =  -3.000\r\n"},
        {{{7, 2, 1.5}, {0, 1, -12.25}}, 0.0, "000_1 = -12.250\r\n007_2 =   1.500\r\n"},
        // Half 1 before half 2; wider values take more room; rounding to three decimals.
        {{{42, 2, 1}, {42, 1, 2}}, 0.0, "042_1 =   2.000\r\n042_2 =   1.000\r\n"},
        {{{1, 1, 12345.678}, {2, 1, -1234.5}}, 0.0, "001_1 = 12345.678\r\n002_1 = -1234.500\r\n"},
        {{{5, 1, 0.0004}, {6, 1, 1.23456}}, 0.0, "005_1 =   0.000\r\n006_1 =   1.235\r\n"},
        // -0.0 is the default 0.0.
        {{{5, 1, -0.0}}, 0.0, ""},
        // Entries are compared with the default given: here 0.0 differs and 1.0 does not.
        {{{3, 2, 0.0}}, 1.0, "003_2 =   0.000\r\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(save_adjustments("replaygain.txt", table_with(c.entries, c.default_value), c.default_value));
        ASSERT_TRUE(file_exists(file("replaygain.txt")));
        EXPECT_EQ(read_text(file("replaygain.txt")), c.file) << shown(c.file);
    }
    // A value that is not a number differs from every default and is written.
    ASSERT_TRUE(save_adjustments("replaygain.txt", table_with({{4, 1, std::nan("")}}), 0.0));
    std::string text = read_text(file("replaygain.txt"));
    EXPECT_EQ(text.compare(0, 8, "004_1 = "), 0) << shown(text);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << shown(text);
}

TEST_F(Adjustments, SavedTablesReadBackRoundedToThreeDecimals)
{
    AdjustmentTable saved = table_with({{0, 1, -12.25}, {0, 2, 0.5}, {50, 1, 3.125}, {100, 2, -0.001}, {99, 1, 0.0004}, {98, 2, 1.23456}});
    ASSERT_TRUE(save_adjustments("pitch.txt", saved, 0.0));
    AdjustmentTable table;
    load_adjustments("pitch.txt", table, 0.0);
    // 0.0004 was written as 0.000 and comes back as 0; 1.23456 as 1.235.
    expect_table(table, table_with({{0, 1, -12.25}, {0, 2, 0.5}, {50, 1, 3.125}, {100, 2, -0.001}, {98, 2, 1.235}}), "round trip");
}

TEST_F(Adjustments, VoiceFolderWithSecondBytes5CWorks)
{
    // "ソ" and "表" end in the byte of a backslash; the file must land inside "@ソ表".
    use_voice("ソ表の声");
    ASSERT_TRUE(save_adjustments("speed.txt", table_with({{12, 2, 2}}), 0.0));
    EXPECT_EQ(read_text(folder + "\\speed.txt"), "012_2 =   2.000\r\n");
    AdjustmentTable table;
    load_adjustments("speed.txt", table, 0.0);
    expect_table(table, table_with({{12, 2, 2}}), "ソ表");
}

TEST_F(Adjustments, FailedSaveLeavesTheOldFileWhole)
{
    const Bytes old_file = bytes_of("001_1 =   1.000\r\n");
    write_bytes(file("pitch.txt"), old_file);
    // A folder where the new file would go: it cannot be created, on any system.
    ASSERT_TRUE(make_folder(user_file_temporary_path(file("pitch.txt").c_str()).c_str()));
    EXPECT_FALSE(save_adjustments("pitch.txt", table_with({{2, 2, 5}}), 0.0));
    EXPECT_EQ(read_bytes(file("pitch.txt")), old_file);
}

TEST_F(Adjustments, PathTooLongLeavesDefaultsAndWritesNothing)
{
    // The voice name alone fills the path buffer: no file can be named, none is touched.
    g_yomite_names[1] = std::string(PATH_SIZE, 'v');
    AdjustmentTable table(3, {7.0, 7.0});
    load_adjustments("pitch.txt", table, 0.0);
    expect_table(table, table_with({}), "(path too long)");
    EXPECT_FALSE(save_adjustments("pitch.txt", table_with({{1, 1, 1}}), 0.0));
    EXPECT_FALSE(file_exists(file("pitch.txt")));
}

TEST_F(Adjustments, LoadAllFillsTheThreeWorkingTablesOfTheCurrentVoice)
{
    write_text(file("replaygain.txt"), "1_1=-6\r\n");
    write_text(file("pitch.txt"), "2_2=1\r\n");
    for (AdjustmentTable& t : g_working_tables) t = table_with({{50, 1, 9}});
    load_all_adjustments();
    expect_table(g_working_tables[Volume], table_with({{1, 1, -6}}), "replaygain.txt");
    expect_table(g_working_tables[Pitch], table_with({{2, 2, 1}}), "pitch.txt");
    expect_table(g_working_tables[Speed], table_with({}), "(no speed.txt)");

    // Another voice's files replace the tables wholesale.
    g_current_yomite = 0;
    ASSERT_TRUE(make_folder((std::string(g_app_paths.base_dir) + "\\@他の声").c_str()));
    write_text(std::string(g_app_paths.base_dir) + "\\@他の声\\speed.txt", "3_1=2\r\n");
    load_all_adjustments();
    expect_table(g_working_tables[Volume], table_with({}), "other voice");
    expect_table(g_working_tables[Pitch], table_with({}), "other voice");
    expect_table(g_working_tables[Speed], table_with({{3, 1, 2}}), "other voice speed.txt");
}

}  // namespace
