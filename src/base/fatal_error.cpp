#include "base/fatal_error.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/app_paths.h"
#include "base/current_voice.h"
#include "base/settings.h"
#include "base/user_file.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/window.h"

// How deep the listing goes below the program's folder: far beyond any real installation, and a
// bound even where a file system loops without links.
enum { MAX_LISTING_DEPTH = 32 };

// Adds text as the log file holds it: every line feed becomes CR LF.
static void write_log_text(std::string& log, const std::string& text)
{
    for (char c : text) {
        if (c == '\n') log += '\r';
        log += c;
    }
}

// The message text: the format with its one "%s" filled, cut to 1023 bytes at a character
// boundary.
static std::string message_text(const char* format, const char* argument)
{
    std::string text;
    if (!argument) {
        text = format;
    } else {
        const char* mark = strstr(format, "%s");
        text = mark ? std::string(format, mark) + argument + (mark + 2) : std::string(format);
    }
    if (text.size() > 1023) {
        size_t cut = 0;
        for (size_t i = 0; i < 1023;) {
            size_t step = sjis_lead_byte((unsigned char)text[i]) ? 2 : 1;
            if (i + step > 1023) break;
            i += step;
            cut = i;
        }
        text.resize(cut);
    }
    return text;
}

void list_folder_tree(std::string& log, const char* folder, int depth)
{
    std::vector<FolderEntry> entries;
    if (!list_folder(folder, &entries)) return;
    for (const FolderEntry& entry : entries) {
        std::string line(depth > 0 ? (size_t)depth : 0, ' ');
        line += entry.is_folder ? "-" + entry.name : entry.name;
        write_log_text(log, line + "\n");
        // Links and junctions may lead back up the tree, and a name without an exact form names
        // no folder: they are listed but not opened.
        if (!entry.is_folder || entry.is_link || !entry.exact || depth >= MAX_LISTING_DEPTH) continue;
        char path[PATH_SIZE];
        if (format_path(path, "%s\\%s", folder, entry.name.c_str())) list_folder_tree(log, path, depth + 1);
    }
}

void fatal_error(const char* format, const char* argument)
{
    std::string text = message_text(format, argument);
    message_box(main_window(), text.c_str(), "エラー", BOX_OK);

    // The log lists the folder it lies in, itself included, as it always has: a first log is made
    // empty before the listing. The text then replaces the file in one step, so that a crash
    // while it is written leaves the last log whole, never a torn one.
    if (!path_exists(g_app_paths.log_path)) {
        if (FILE* empty = open_file(g_app_paths.log_path, "wb")) fclose(empty);
    }
    {
        std::string log;
        std::string head = "---------------\n";
        head += "エラーメッセージ => '" + text + "'\n";
        head += "見つけた読手フォルダ:" + std::to_string(g_yomite_names.size()) + "個 => \n";
        for (size_t i = 0; i < g_yomite_names.size(); i++)
            head += "   (" + std::to_string(i) + ")" + g_yomite_names[i] + "\n";
        head += "デフォルトの読手: (" + std::to_string(g_current_yomite) + ")" + g_settings.default_yomite + "\n";
        head += "---------------\n";
        head += std::string("[") + g_app_paths.base_dir + "]のファイル一覧\n";
        write_log_text(log, head);
        list_folder_tree(log, g_app_paths.base_dir, 1);
        write_log_text(log, "---------------\n");
        write_user_file(g_app_paths.log_path, log);
    }

    destroy_main_window();
    end_process(0);
}
