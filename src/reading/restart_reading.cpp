#include "reading/restart_reading.h"

#include <string>

#include "base/app_paths.h"
#include "base/main_window.h"
#include "base/user_file.h"
#include "cards/reading_order.h"
#include "reading/wave_output.h"

int restart_reading()
{
    // Nothing is reported when the file cannot be written: the old order stays whole and is
    // read back below.
    write_user_file(g_app_paths.order_path, shuffled_order_file());

    stop_wave_output();
    g_reading_position = 0;
    set_read_button_text("詠む");
    load_order();
    // A new order starts a new game on disk too, also in random reading, which otherwise keeps
    // yominum.txt as it is: the next start must not resume the old game's position in the new
    // order.
    int saved = save_position(0);
    if (random_reading_mode()) saved = write_position_file(0) ? 1 : 0;
    return saved;
}
