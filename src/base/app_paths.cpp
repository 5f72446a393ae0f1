/*
 * Cuts the folder out of the executable's name, formats each file path from it in a local struct,
 * and sets the global only at the end, to all the paths or to none.
 */
#include "base/app_paths.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/text.h"

AppPaths g_app_paths;

int last_backslash(const char* text)
{
    int last = -1;
    for (int i = 0; text[i]; i++) {
        unsigned char c = (unsigned char)text[i];
        // A lead byte right before the terminator is not paired, so the scan cannot step past the
        // end.
        if (sjis_lead_byte(c) && text[i + 1]) {
            i++;
            continue;
        }
        if (c == '\\') last = i;
    }
    return last;
}

bool format_path(char (&out)[PATH_SIZE], const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = vsnprintf(out, PATH_SIZE, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text needs, so 260 already means a cut.
    if (n < 0 || n >= PATH_SIZE) {
        out[0] = 0;
        return false;
    }
    return true;
}

bool build_app_paths(const char* exe_file_name)
{
    AppPaths paths = {};
    size_t length = strlen(exe_file_name);
    bool ok = length < PATH_SIZE;
    if (ok) {
        int cut = last_backslash(exe_file_name);
        // The zeroed struct supplies the terminator: "C:\a\b.exe" gives cut 4 and "C:\a".
        if (cut > 0) memcpy(paths.base_dir, exe_file_name, (size_t)cut);
        const char* base = paths.base_dir;
        ok = format_path(paths.order_path, "%s\\yomilist.txt", base) &&
             format_path(paths.config_path, "%s\\config.txt", base) &&
             format_path(paths.position_path, "%s\\yominum.txt", base) &&
             format_path(paths.log_path, "%s\\hinarekota_log.txt", base);
    }
    g_app_paths = ok ? paths : AppPaths{};
    return ok;
}
