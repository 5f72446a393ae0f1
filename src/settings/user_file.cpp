/*
 * Writes the bytes to a sibling file and swaps it in only after each step succeeded.
 */
#include "settings/user_file.h"

#include <cstdio>

#include "platform/platform.h"

bool write_user_file(const char* path, const std::string& bytes)
{
    std::string temp = std::string(path) + ".new";
    FILE* file = open_file(temp.c_str(), "wb");
    if (!file) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = sync_file(file) && ok;
    // fclose stands before ok, so a short write still closes the file.
    ok = fclose(file) == 0 && ok;
    if (ok) ok = replace_file(temp.c_str(), path);
    if (!ok) delete_file(temp.c_str());
    return ok;
}
