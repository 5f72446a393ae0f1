#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "settings/user_file.h"
#include "support/test_support.h"

TEST(UserFile, ReplacesTheWholeFileOrNothing)
{
    std::string dir = scratch_path("ユーザー表");
    ASSERT_TRUE(make_folder(dir.c_str()));
    std::string path = dir + "\\yominum.txt";

    EXPECT_TRUE(write_user_file(path.c_str(), "a much longer old contents"));
    EXPECT_TRUE(write_user_file(path.c_str(), "042"));
    EXPECT_EQ(read_text(path), "042");  // no tail of the longer old contents
    EXPECT_FALSE(file_exists(path + ".new"));

    // When the new file cannot be made, the old one is untouched.
    ASSERT_TRUE(make_folder((path + ".new").c_str()));
    EXPECT_FALSE(write_user_file(path.c_str(), "999"));
    EXPECT_EQ(read_text(path), "042");

    // When the target cannot be replaced (a folder stands there), the new file is removed.
    std::string blocked = dir + "\\blocked";
    ASSERT_TRUE(make_folder(blocked.c_str()));
    ASSERT_TRUE(make_folder((blocked + "\\inside").c_str()));
    EXPECT_FALSE(write_user_file(blocked.c_str(), "x"));
    EXPECT_FALSE(file_exists(blocked + ".new"));
}
