// Every window of the program is drawn in a font that has Japanese glyphs, on any Windows: the
// font "System" has none where the system is not Japanese (or under Wine), and every kana of a
// window drawn in it comes out as □.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "support/test_support.h"

// Seen: 読む札を決まり字まで入力, どの札まで移動しますか？ and 空札 named "System".
TEST(DialogTemplates, EveryTemplateNamesAFontWithJapaneseGlyphs)
{
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(list_folder(fixture_path("resources").c_str(), &entries));
    int templates = 0;
    for (const FolderEntry& entry : entries) {
        if (entry.name.size() < 3 || entry.name.compare(entry.name.size() - 3, 3, ".rc") != 0) continue;
        // The templates are UTF-8 text (the resource compiler is told so).
        const std::string text = read_text(fixture_path("resources\\" + entry.name));
        for (size_t at = text.find("\nFONT "); at != std::string::npos; at = text.find("\nFONT ", at + 1)) {
            const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
            SCOPED_TRACE(entry.name + ": " + line);
            ++templates;
            EXPECT_NE(line.find(u8"\"ＭＳ Ｐゴシック\""), std::string::npos);
        }
    }
    EXPECT_GE(templates, 10);
}
