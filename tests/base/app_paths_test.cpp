/*
 * Checks how the program's folder and the paths of its files are derived from the executable's
 * name. build_app_paths fills the global g_app_paths, which the tests then read, so each check
 * depends on the latest call.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/app_paths.h"
#include "support/test_support.h"

TEST(AppPaths, FolderIsTheExecutableNameCutAtItsLastRealBackslash)
{
    struct {
        const char* exe;
        const char* base;
    } cases[] = {
        {"C:\\games\\hinarekota.exe", "C:\\games"},
        {"hinarekota.exe", ""},
        {"\\hinarekota.exe", ""},
        // The second bytes of ソ and 表 are 0x5C; they are no separators.
        {"C:\\ソ表\\hinarekota.exe", "C:\\ソ表"},
        {"C:\\カルタ\\ソ.exe", "C:\\カルタ"},
        {"C:\\表", "C:"},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(build_app_paths(c.exe)) << u8(c.exe);
        EXPECT_EQ(u8(g_app_paths.base_dir), u8(c.base)) << u8(c.exe);
        // With an empty folder the backslash stays, giving "\yomilist.txt".
        EXPECT_EQ(u8(g_app_paths.order_path), u8(std::string(c.base) + "\\yomilist.txt"));
    }
    build_app_paths("D:\\k\\x.exe");
    const char* expected[] = {"D:\\k\\yomilist.txt", "D:\\k\\config.txt", "D:\\k\\yominum.txt",
                              "D:\\k\\hinarekota_log.txt"};
    const char* actual[] = {g_app_paths.order_path, g_app_paths.config_path, g_app_paths.position_path,
                            g_app_paths.log_path};
    for (int i = 0; i < 4; i++) EXPECT_STREQ(actual[i], expected[i]);
}

TEST(AppPaths, APathThatDoesNotFitIsRefusedNeverCut)
{
    // A folder of 241 bytes fits, but "\hinarekota_log.txt" after it does not.
    std::string folder = "C:\\" + std::string(238, 'a');
    EXPECT_FALSE(build_app_paths((folder + "\\x.exe").c_str()));
    // A refusal leaves the paths empty, not holding those of an earlier successful call.
    EXPECT_STREQ(g_app_paths.base_dir, "");
    EXPECT_STREQ(g_app_paths.log_path, "");
    // No backslash here, so the name itself is what is too long.
    EXPECT_FALSE(build_app_paths(std::string(300, 'b').c_str()));

    std::string fits = "C:\\" + std::string(237, 'a');  // 240 + 19 + 1 bytes
    EXPECT_TRUE(build_app_paths((fits + "\\x.exe").c_str()));
    EXPECT_EQ(std::string(g_app_paths.log_path), fits + "\\hinarekota_log.txt");

    char out[PATH_SIZE];
    // 250 + 1 + 12 characters do not fit, and the output must be empty, not a shortened path that
    // could name another file.
    EXPECT_FALSE(format_path(out, "%s\\%s", std::string(250, 'c').c_str(), "yomilist.txt"));
    EXPECT_STREQ(out, "");
}
