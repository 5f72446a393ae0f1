// Rewriting the files the user keeps: the whole file or nothing, the name of the new file beside
// it, and paths as long as the program's buffers take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/user_file.h"
#include "platform/files.h"
#ifndef _WIN32
#include "platform/headless/files.h"
#endif
#include "platform/text.h"
#include "support/test_support.h"

TEST(UserFile, ReplacesTheWholeFileOrNothing)
{
    std::string dir = scratch_path("ユーザー表");
    ASSERT_TRUE(make_folder(dir.c_str()));
    std::string path = dir + "\\yominum.txt";
    std::string temp = user_file_temporary_path(path.c_str());

    EXPECT_TRUE(write_user_file(path.c_str(), "a much longer old contents"));
    EXPECT_TRUE(write_user_file(path.c_str(), "042"));
    EXPECT_EQ(read_text(path), "042");  // no tail of the longer old contents
    EXPECT_FALSE(file_exists(temp));

    // A new file left by a save that was killed is written over.
    write_text(temp, "a stale new file, longer than the contents");
    EXPECT_TRUE(write_user_file(path.c_str(), "007"));
    EXPECT_EQ(read_text(path), "007");
    EXPECT_FALSE(file_exists(temp));

    // When the new file cannot be made, the old one is untouched.
    ASSERT_TRUE(make_folder(temp.c_str()));
    EXPECT_FALSE(write_user_file(path.c_str(), "999"));
    EXPECT_EQ(read_text(path), "007");

    // When the target cannot be replaced (a folder stands there), the new file is removed.
    std::string blocked = dir + "\\blocked";
    ASSERT_TRUE(make_folder(blocked.c_str()));
    ASSERT_TRUE(make_folder((blocked + "\\inside").c_str()));
    EXPECT_FALSE(write_user_file(blocked.c_str(), "x"));
    EXPECT_FALSE(file_exists(user_file_temporary_path(blocked.c_str())));

    // A path that names no file is not written.
    EXPECT_FALSE(write_user_file((dir + "\\").c_str(), "x"));
}

// The Linux file layer is scripted to refuse the rename; the Windows build leaves this out (under
// Wine the end-to-end test has another program hold the file for real).
#ifndef _WIN32
TEST(UserFile, WaitsWhileAnotherProgramHoldsTheFile)
{
    std::string dir = scratch_path("held");
    ASSERT_TRUE(make_folder(dir.c_str()));
    std::string path = dir + "\\config.txt";
    std::string temp = user_file_temporary_path(path.c_str());
    // The schedule's every wait, then the last try: the whole bound is still retried.
    const int last = SAVE_RETRY_WAITS;
    struct Case {
        const char* what;
        int refusals;
        FileRefusal refusal;
        bool saved;
        int tries;
    } cases[] = {
        // A scanner or a sync that lets go within the bound: the save goes through.
        {"in use once", 1, FILE_IN_USE, true, 2},
        {"denied once", 1, FILE_DENIED, true, 2},
        {"in use up to the last try", last, FILE_IN_USE, true, last + 1},
        {"denied up to the last try", last, FILE_DENIED, true, last + 1},
        // Held for longer than the bound: the save fails after it.
        {"in use past the bound", last + 1, FILE_IN_USE, false, last + 1},
        {"denied past the bound", last + 1, FILE_DENIED, false, last + 1},
        // Any other refusal does not go away by waiting: no second try.
        {"refused", 1, FILE_REFUSED, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_text(path, "old\r\n");
        headless_refuse_replace(c.refusals, c.refusal);
        EXPECT_EQ(write_user_file(path.c_str(), "new\r\n"), c.saved);
        std::vector<std::string> expected;
        for (int i = 0; i < c.tries; i++) {
            if (i > 0) expected.push_back("wait " + std::to_string(SAVE_RETRY_WAIT_MS));
            expected.push_back("replace");
        }
        EXPECT_EQ(headless_replace_log(), expected);
        EXPECT_EQ(read_text(path), c.saved ? "new\r\n" : "old\r\n");
        EXPECT_FALSE(file_exists(temp));
    }
    headless_refuse_replace(0, FILE_REFUSED);
    // The bound the player waits at most.
    EXPECT_EQ(SAVE_RETRY_WAITS * SAVE_RETRY_WAIT_MS, 2000);
}
#endif

TEST(UserFile, NewFileIsTheNameWithItsLastCharacterMarked)
{
    struct Case {
        std::string path;
        std::string temp;
    } cases[] = {
        // The program's own files.
        {"C:\\かるた\\config.txt", "C:\\かるた\\config.tx~"},
        {"yominum.txt", "yominum.tx~"},
        {"C:\\かるた\\@読手\\replaygain.txt", "C:\\かるた\\@読手\\replaygain.tx~"},
        // A name that already ends in the mark still gets a name of its own.
        {"d\\notes~", "d\\notes_"},
        {"~", "_"},
        // "ソ" and "表" end in the byte of a backslash: inside a folder name it separates
        // nothing, and at the end of the name the whole character is replaced.
        {"ソ表\\a.txt", "ソ表\\a.tx~"},
        {"ソ表\\ソ", "ソ表\\~"},
        {"d\\表", "d\\~"},
        {"表", "~"},
        {"d\\名前表x", "d\\名前表~"},
        // Other two-byte characters, a one-byte half-width kana, a lone first byte at the end.
        {"d\\設定", "d\\設~"},
        {"d\\ｶﾙﾀ", "d\\ｶﾙ~"},
        {"d\\a\x81", "d\\a~"},
        // Either separator.
        {"d/e.txt", "d/e.tx~"},
        // No file named.
        {"", ""},
        {"d\\", ""},
        {"ソ表\\", ""},
        {"d/", ""},
    };
    for (const Case& c : cases) {
        std::string temp = user_file_temporary_path(c.path.c_str());
        EXPECT_EQ(u8(temp), u8(c.temp)) << "path " << u8(c.path);
        if (temp.empty()) continue;
        EXPECT_NE(temp, c.path) << u8(c.path);
        EXPECT_LE(temp.size(), c.path.size()) << u8(c.path);
        EXPECT_LE(sjis_to_utf8(temp).size(), sjis_to_utf8(c.path).size()) << u8(c.path);
    }
}

TEST(UserFile, SavesAPathAtTheLimit)
{
    // Paths of PATH_SIZE - 1 bytes, the longest the program's buffers hold, whose file name is
    // as long as the file system takes (255 bytes in UTF-8 on Linux): the file itself can be
    // written, so its save must succeed too. A longer new file could not even be made.
    struct Case {
        const char* what;
        std::string name;
    } cases[] = {
        {"a name ending in .txt", [] {
             std::string name;
             for (int i = 0; i < 20; i++) name += "ソ";  // 2 bytes, 3 in UTF-8
             return name + std::string(255 - 60 - 4, 'n') + ".txt";
         }()},
        {"a name of two-byte characters only", [] {
             std::string name;
             for (int i = 0; i < 85; i++) name += "表";
             return name;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(sjis_to_utf8(c.name).size(), 255u);
        // The folder is padded so that the whole path takes PATH_SIZE - 1 bytes.
        size_t folder_size = PATH_SIZE - 1 - 1 - c.name.size();
        size_t padding = folder_size - scratch_dir().size() - 1;
        std::string folder = scratch_path(std::string(padding, 'p'));
        ASSERT_EQ(folder.size(), folder_size);
        ASSERT_TRUE(make_folder(folder.c_str()));
        std::string path = folder + "\\" + c.name;
        ASSERT_EQ(path.size(), size_t(PATH_SIZE - 1));

        write_text(path, "old");
        EXPECT_TRUE(write_user_file(path.c_str(), "new"));
        EXPECT_EQ(read_text(path), "new");
        std::vector<FolderEntry> entries;
        ASSERT_TRUE(list_folder(folder.c_str(), &entries));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, c.name);
        ASSERT_TRUE(delete_file(path.c_str()));
    }
}
