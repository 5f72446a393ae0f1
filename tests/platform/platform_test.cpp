// The platform layer as the program sees it: Shift-JIS texts, Shift-JIS paths whose second
// bytes are 0x5C, and the recorded message boxes of the headless layer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/headless/message_box.h"
#include "platform/headless/reset.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "platform/window_handle.h"
#include "support/system_names.h"
#include "support/test_support.h"

TEST(ShiftJisText, LiteralsAreShiftJisBytes)
{
    EXPECT_EQ(std::string("ソ表"), std::string("\x83\x5C\x95\x5C"));
    EXPECT_EQ(std::string("詠む"), std::string("\x89\x72\x82\xDE"));
    EXPECT_EQ(sjis_to_utf8("\x83\x5C\x95\x5C"), std::string(u8"ソ表"));
    EXPECT_EQ(utf8_to_sjis(u8"エラー: 不正なWaveファイル"), std::string("エラー: 不正なWaveファイル"));
}

TEST(ShiftJisPaths, SecondByte5CIsNotASeparator)
{
    // Folder "ソ表", file "表ソ.wav": if 0x5C were taken for '\', the path would name other
    // folders ("\x83", "\x95") and the file could not be made.
    std::string folder = scratch_path("ソ表");
    ASSERT_TRUE(make_folder(folder.c_str()));
    std::string file = folder + "\\表ソ.wav";
    write_bytes(file, Bytes{1, 2, 3});
    EXPECT_EQ(read_bytes(file), (Bytes{1, 2, 3}));
    EXPECT_TRUE(file_exists(file));
    EXPECT_FALSE(file_exists(scratch_path("\x83")));
    EXPECT_TRUE(delete_file(file.c_str()));
    EXPECT_FALSE(file_exists(file));
}

TEST(FileSeek, SeeksAndTellsPositions)
{
    std::string path = scratch_path("seek.bin");
    write_bytes(path, Bytes(100, 7));
    FILE* f = open_file(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(file_seek(f, 0, SEEK_END), 0);
    EXPECT_EQ(file_tell(f), 100);
    EXPECT_EQ(file_seek(f, 40, SEEK_SET), 0);
    EXPECT_EQ(file_tell(f), 40);
    fclose(f);
}

TEST(HeadlessMessageBox, RecordsBoxesAndAnswersFromTheScript)
{
    headless_reset();
    headless_queue_answer(ANSWER_NO);
    EXPECT_EQ(message_box((WindowHandle)0x10, "本当に終了しますか？", "確認", BOX_YESNO), ANSWER_NO);
    EXPECT_EQ(message_box(nullptr, "エラー", "", BOX_OK), ANSWER_OK);  // queue empty: OK
    EXPECT_EQ(message_box(nullptr, "はい？", "確認", BOX_YESNO), ANSWER_YES);
    const auto& boxes = headless_shown_boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].owner, (WindowHandle)0x10);
    EXPECT_EQ(boxes[0].text, "本当に終了しますか？");
    EXPECT_EQ(boxes[0].caption, "確認");
    EXPECT_EQ(boxes[0].style, unsigned(BOX_YESNO));
    headless_reset();
    EXPECT_TRUE(headless_shown_boxes().empty());
}

// Names the system gives are taken exactly or marked as having no Shift-JIS form: never
// approximated by a look-alike ("¥" as a backslash, "〜" as "～").
TEST(FolderListing, NamesWithoutAShiftJisFormAreMarkedAndShownReadably)
{
    std::string folder = scratch_path("system-names");
    ASSERT_TRUE(make_folder(folder.c_str()));
    struct Case {
        const char* system;  // UTF-8
        std::string shown;   // Shift-JIS
        bool exact;
    } cases[] = {
        {u8"ソ表", "ソ表", true},
        {u8"plain", "plain", true},
        {u8"a\u00A5b", "a<U+00A5>b", false},
        {u8"wave\u301Cdash", "wave<U+301C>dash", false},
        {u8"clef\U0001D11E", "clef<U+1D11E>", false},
    };
    for (const Case& c : cases) ASSERT_TRUE(make_folder_with_system_name(folder, c.system)) << c.system;
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(list_folder(folder.c_str(), &entries));
    ASSERT_EQ(entries.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        bool found = false;
        for (const FolderEntry& e : entries) {
            if (e.name != c.shown) continue;
            found = true;
            EXPECT_EQ(e.exact, c.exact);
            EXPECT_TRUE(e.is_folder);
        }
        EXPECT_TRUE(found) << "not listed as " << u8(c.shown);
    }
}
