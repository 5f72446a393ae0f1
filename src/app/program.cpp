#include "app/program.h"

#include <string>

#include "app/app_paths.h"
#include "app/main_window.h"
#include "app/voices.h"
#include "audio/clip_preparation.h"
#include "cards/card_sets.h"
#include "cards/random.h"
#include "cards/reading_order.h"
#include "platform/platform.h"
#include "reading/wave_output.h"
#include "settings/adjustments.h"
#include "settings/config_file.h"

// A program whose own location cannot be written as a path of the program is told so plainly:
// every file it keeps lives beside it, and a cut or garbled path would name another file.
static void refuse_location(const std::string& exe)
{
    std::string text;
    if (exe.empty())
        text = "エラー:プログラムの置かれたフォルダの名前に、扱えない文字が含まれています。\r\n"
               "英数字と日本語だけの名前のフォルダに置いてください。";
    else
        text = "エラー:プログラムの置かれたフォルダのパスが長すぎます。\r\n"
               "もっと浅いフォルダに置いてください。\r\n[" + exe + "]";
    message_box(nullptr, text.c_str(), "エラー", BOX_OK | BOX_ICON_ERROR);
}

int run_program()
{
    seed_random_from_clock();
    if (!acquire_single_instance(SINGLE_INSTANCE_NAME)) {
        message_box(nullptr, "ひなれこた はすでに起動しています", "(・◇・)", BOX_OK);
        return 0;
    }
    // Everything the program keeps lies beside the executable.
    std::string exe = executable_file_name();
    int cut = last_backslash(exe.c_str());
    if (cut > 0) set_current_folder(exe.substr(0, (size_t)cut).c_str());
    if (exe.empty() || !build_app_paths(exe.c_str())) {
        refuse_location(exe);
        release_single_instance();
        return 0;
    }
    load_config();
    if (!create_main_window()) {
        release_single_instance();
        return 0;
    }
    scan_yomite_folders();
    select_voice();
    load_position();
    // The default card set may move the position back to the start of the game.
    build_set_menu();
    if (path_exists(g_app_paths.order_path))
        load_order();
    else
        restart_reading();
    load_all_adjustments();
    set_read_button_text("詠む");

    int code = run_message_loop();

    // The device may still be playing the buffers when the user quits during a reading.
    stop_wave_output();
    free_clip_buffers();
    release_single_instance();
    return code;
}
