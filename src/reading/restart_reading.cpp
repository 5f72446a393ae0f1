#include "reading/restart_reading.h"

#include <string>

#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/user_file.h"
#include "cards/reading_order.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "reading/wave_output.h"

const char ORDER_KEPT[] = "エラー:[yomilist.txt]を保存できませんでした\r\n札の順番は前のまま、最初から読みます。";
const char ORDER_NOT_SAVED[] = "エラー:[yomilist.txt]を保存できませんでした\r\n札の順番は、終了すると失われます。";

int restart_reading()
{
    std::string order = shuffled_order_file();
    bool written = write_user_file(g_app_paths.order_path, order);

    // Whatever plays ends; a device left open and idle by the last step stays so for the new game.
    stop_playback_keeping_idle_device();
    g_reading_position = 0;
    // A new game: the cards drawn in random reading start again too.
    clear_random_draws();
    set_read_button_text("詠む");
    if (written) {
        load_order();
    } else if (path_exists(g_app_paths.order_path)) {
        // The order on disk stays whole, and the game follows it, so that the position saved
        // meanwhile still means the same cards.
        load_order();
        message_box(main_window(), ORDER_KEPT, "エラー", BOX_OK);
    } else {
        // Nothing on disk to keep: the new order is read from memory, for as long as the program runs.
        use_order(order_of_file(order));
        message_box(main_window(), ORDER_NOT_SAVED, "エラー", BOX_OK);
    }
    // A new order starts a new game on disk too, also in random reading, which otherwise keeps
    // yominum.txt as it is: the next start must not resume the old game's position in the new
    // order.
    int saved = save_position(0);
    if (random_reading_mode()) saved = write_position_file(0) ? 1 : 0;
    return saved;
}

int restart_same_order()
{
    // Whatever plays ends; a device left open and idle by the last step stays so.
    stop_playback_keeping_idle_device();
    g_reading_position = 0;
    clear_random_draws();
    set_read_button_text("詠む");
    return save_position(0);
}
