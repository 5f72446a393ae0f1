// The fixed paths of the program, all beside the executable, computed once at start-up.
#pragma once

enum { PATH_SIZE = 260 };  // bytes of every path buffer, terminator included

struct AppPaths {
    char base_dir[PATH_SIZE];         // the executable's folder, without a trailing backslash
    char order_path[PATH_SIZE];       // yomilist.txt
    char config_path[PATH_SIZE];      // config.txt
    char position_path[PATH_SIZE];    // yominum.txt
    char log_path[PATH_SIZE];         // hinarekota_log.txt
};

extern AppPaths g_app_paths;

// Fills g_app_paths from the executable's full file name (Shift-JIS). The folder is the name cut
// at its last backslash (an empty folder when it has none). Returns false, leaving every path
// empty, when the name or a path formed from it does not fit in PATH_SIZE bytes.
bool build_app_paths(const char* exe_file_name);

// Formats a path into a PATH_SIZE buffer; false (and the buffer emptied) when it does not fit,
// so that a cut path never names another file.
bool format_path(char (&out)[PATH_SIZE], const char* format, ...);

// The position of the last real backslash of a Shift-JIS string (a 0x5C that is the second
// byte of a character does not count), or -1.
int last_backslash(const char* text);
