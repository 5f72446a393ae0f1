#include "app/program.h"

#include <cstdlib>
#include <string>

#include "audio/clip_preparation.h"
#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/settings.h"
#include "cards/card_sets.h"
#include "cards/random.h"
#include "cards/reading_order.h"
#include "dialogs/karafuda_dialog.h"
#include "dialogs/window_host.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/wave_device.h"
#include "reading/beginner_step.h"
#include "reading/memorisation_timer.h"
#include "reading/reading_clips.h"
#include "reading/restart_reading.h"
#include "reading/sequencer.h"
#include "reading/trial_reading.h"
#include "reading/wave_output.h"
#include "settings/adjustments.h"
#include "settings/config_file.h"
#include "voices/voices.h"

// Tells the user that the program cannot run, in a box when one can be shown and in a line on
// the standard error for whoever keeps a log of it, and gives the exit code that says so: a
// program that ends without doing its work never reports a success.
static int refuse_to_run(const std::string& text, const std::string& line)
{
    // The line first: it reaches the log even when no box can be shown or the box is never answered.
    write_error_line(("hinarekota: " + line).c_str());
    message_box(nullptr, text.c_str(), "エラー", BOX_OK | BOX_ICON_ERROR);
    return EXIT_FAILURE;
}

// A program whose own location cannot be written as a path of the program is told so plainly:
// every file it keeps lives beside it, and a cut or garbled path would name another file.
static int refuse_location(const std::string& exe)
{
    if (exe.empty())
        return refuse_to_run("エラー:プログラムの置かれたフォルダの名前に、扱えない文字が含まれています。\r\n"
                             "英数字と日本語だけの名前のフォルダに置いてください。",
                             "the program's path holds a character with no Shift-JIS form");
    return refuse_to_run("エラー:プログラムの置かれたフォルダのパスが長すぎます。\r\n"
                         "もっと浅いフォルダに置いてください。\r\n[" + exe + "]",
                         "the program's path is too long for the files kept beside it: " + exe);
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
        int code = refuse_location(exe);
        release_single_instance();
        return code;
    }
    load_config();
    std::string failure;
    if (!create_main_window(&failure)) {
        int code = refuse_to_run("エラー:メインウィンドウを作成できませんでした。\r\n[" + failure + "]",
                                 "the main window could not be created: " + failure);
        release_single_instance();
        return code;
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
    show_karafuda_choice();
    set_menu_check(COMMAND_PRELUDE_REPEAT, g_settings.joka_repeat != 0);
    set_menu_check(COMMAND_BEGINNER, g_settings.beginner_reading != 0);
    set_read_button_text("詠む");
    // Asking for the output devices loads the system's sound drivers, and the first step's clips
    // are prepared: the first press then only opens the device and plays, as later ones do.
    wave_output_device_count();
    prepare_first_step();

    int code = 0;
    if (!run_message_loop(&code, &failure))
        code = refuse_to_run("エラー:ウィンドウへの操作を受け取れなくなりました。終了します。\r\n[" + failure + "]",
                             "the message loop failed: " + failure);

    // A memorisation countdown ends with the window (its timer with it); no chime follows.
    stop_memorisation();
    // The device may still be playing the buffers when the user quits during a reading.
    stop_wave_output();
    free_clip_buffers(g_live_pair);
    free_clip_buffers(g_trial_pair);
    free_clip_buffers(g_take_pair);
    free_clip_buffers(g_beginner_pair);
    release_single_instance();
    return code;
}
