// The process, the tick count, the main window's timers, the menu bar, the wave device and the
// standard error for tests: everything is recorded, nothing ends, waits or plays.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/clock.h"
#include "platform/headless/menu.h"
#include "platform/headless/process.h"
#include "platform/headless/reset.h"
#include "platform/headless/wave_device.h"
#include "platform/headless/wave_input.h"
#include "platform/headless/window.h"
#include "platform/menu.h"
#include "platform/process.h"
#include "platform/wave_device.h"
#include "platform/wave_input.h"
#include "platform/window.h"

// Backs the platform calls with plain variables: the program's calls change or read them, and the
// headless_ functions let a test script the outcome and look at the result. For wave output, a
// write puts its header in the playing list, finishing or closing moves it to the notices, and
// taking the notices empties that queue. Wave input runs from a start through feeding and taking
// samples to a stop. Menu and wave output events also go into one shared log, which shows their
// order relative to each other.
static bool g_main_window_destroyed;
static uint32_t g_tick, g_tick_step;
static std::map<int, uint32_t> g_timers;
static bool g_menu_bar_enabled = true;
static std::vector<std::string> g_effects;

static bool g_wave_open;
static int g_wave_opens, g_wave_closes;
static int g_wave_bits = 16, g_wave_rate = 22050, g_wave_channels = 1;
static bool g_wave_fail_open, g_wave_fail_write;
// A header whose writes are refused, -1 for none.
static int g_wave_refused_header = -1;
static std::vector<HeadlessWaveWrite> g_wave_writes;
static std::vector<int> g_wave_unprepares;
static std::vector<int> g_wave_playing;
static std::vector<int> g_wave_notices;
// Set by a write and cleared by an unprepare; finishing a header leaves it set, so closing can
// tell which headers still need unpreparing.
static bool g_wave_prepared[WAVE_HEADER_COUNT];

static std::vector<std::pair<int, int>> g_input_formats;
static bool g_input_refuse, g_input_fail_start, g_input_open;
static int g_input_rate, g_input_channels;
static std::vector<int16_t> g_input_fed;

static std::string g_executable, g_current_folder;
static bool g_other_instance, g_instance_held;
static std::vector<std::string> g_error_lines;
static std::vector<std::string> g_opened_documents;
static bool g_document_fails = false;

// Every variable above needs its line here, or one test's state carries over into the next. The
// wave device is marked closed directly, not through wave_device_close, so the reset leaves no
// notices, close count or log entry behind.
void headless_reset_system()
{
    g_main_window_destroyed = false;
    g_tick = 0;
    g_tick_step = 0;
    g_timers.clear();
    g_menu_bar_enabled = true;
    g_effects.clear();
    g_wave_open = false;
    g_wave_opens = g_wave_closes = 0;
    g_wave_bits = 16;
    g_wave_rate = 22050;
    g_wave_channels = 1;
    g_wave_fail_open = g_wave_fail_write = false;
    g_wave_refused_header = -1;
    g_wave_writes.clear();
    g_wave_unprepares.clear();
    g_wave_playing.clear();
    g_wave_notices.clear();
    for (bool& prepared : g_wave_prepared) prepared = false;
    g_input_formats.clear();
    g_input_refuse = g_input_fail_start = g_input_open = false;
    g_input_rate = g_input_channels = 0;
    g_input_fed.clear();
    g_executable.clear();
    g_current_folder.clear();
    g_other_instance = g_instance_held = false;
    g_error_lines.clear();
    g_opened_documents.clear();
    g_document_fails = false;
}

// Replaces the whole list instead of adding to it, and leaving out refuse lifts an earlier
// refusal.
void headless_wave_input_formats(const std::vector<std::pair<int, int>>& formats, bool refuse)
{
    g_input_formats = formats;
    g_input_refuse = refuse;
}

void headless_wave_input_fail_start(bool fail) { g_input_fail_start = fail; }

void headless_wave_input_feed(const std::vector<int16_t>& samples)
{
    // Appends, so several feeds before one take arrive as one run of samples. Feed after the
    // start, since the start clears this buffer.
    g_input_fed.insert(g_input_fed.end(), samples.begin(), samples.end());
}

bool headless_wave_input_open(int* rate, int* channels)
{
    // The format outlives wave_input_stop; it is 0 and 0 until the first start after a reset.
    if (rate) *rate = g_input_rate;
    if (channels) *channels = g_input_channels;
    return g_input_open;
}

bool wave_input_supports(int sample_rate, int channels)
{
    if (g_input_refuse) return false;
    // Rate and channels must match as a pair: with only (22050, 1) listed, 22050 with 2 channels
    // is refused.
    return g_input_formats.empty()
        || std::find(g_input_formats.begin(), g_input_formats.end(), std::make_pair(sample_rate, channels))
        != g_input_formats.end();
}

bool wave_input_start(int sample_rate, int channels)
{
    // A second start without a stop fails and leaves the running format and samples alone. The
    // scripted start failure is tested here and not in wave_input_supports, which therefore still
    // answers true for the format.
    if (g_input_open || g_input_fail_start || !wave_input_supports(sample_rate, channels)) return false;
    g_input_open = true;
    g_input_rate = sample_rate;
    g_input_channels = channels;
    g_input_fed.clear();
    return true;
}

bool wave_input_take(std::vector<int16_t>* out)
{
    if (!g_input_open) return false;
    // Adds behind what the caller already holds in out. With nothing fed it still returns true;
    // false means only that the input is not open.
    out->insert(out->end(), g_input_fed.begin(), g_input_fed.end());
    g_input_fed.clear();
    return true;
}

// Samples not yet taken can't be fetched after this, because a take needs an open input and the
// next start clears them.
void wave_input_stop() { g_input_open = false; }

std::string executable_file_name() { return g_executable; }
void headless_set_executable(const std::string& name) { g_executable = name; }

bool set_current_folder(const char* folder)
{
    g_current_folder = folder;
    return true;
}
std::string headless_current_folder() { return g_current_folder; }

bool acquire_single_instance(const char*)
{
    if (g_other_instance) return false;
    g_instance_held = true;
    return true;
}
void release_single_instance() { g_instance_held = false; }

bool open_document(const char* path)
{
    // Recorded before the scripted result is given, so failed attempts are listed too.
    g_opened_documents.push_back(path);
    return !g_document_fails;
}
const std::vector<std::string>& headless_opened_documents() { return g_opened_documents; }
void headless_fail_open_document(bool fail) { g_document_fails = fail; }
void headless_other_instance(bool running) { g_other_instance = running; }
bool headless_single_instance_held() { return g_instance_held; }

void destroy_main_window() { g_main_window_destroyed = true; }
bool headless_main_window_destroyed() { return g_main_window_destroyed; }
// The exception unwinds to the test, so code after the call doesn't run, as with a real exit.
// HeadlessProcessEnd has no base class: a handler for std::exception won't catch it.
void end_process(int code) { throw HeadlessProcessEnd{code}; }

uint32_t tick_count()
{
    // Gives the value from before the step: after headless_set_tick(100, 10) the calls return 100,
    // 110, 120. A nonzero step lets a loop that waits for time to pass come to its end.
    uint32_t now = g_tick;
    g_tick += g_tick_step;
    return now;
}

void headless_set_tick(uint32_t now, uint32_t step)
{
    g_tick = now;
    g_tick_step = step;
}

// Starting a timer that already runs replaces its period. Nothing here fires it.
void start_timer(int id, uint32_t milliseconds) { g_timers[id] = milliseconds; }
void kill_timer(int id) { g_timers.erase(id); }

bool headless_timer_running(int id, uint32_t* milliseconds)
{
    auto it = g_timers.find(id);
    if (it == g_timers.end()) return false;
    if (milliseconds) *milliseconds = it->second;
    return true;
}

void headless_record_effect(const std::string& effect) { g_effects.push_back(effect); }
const std::vector<std::string>& headless_effects() { return g_effects; }

void menu_bar_enable(bool enabled)
{
    g_menu_bar_enabled = enabled;
    headless_record_effect(enabled ? "menus enabled" : "menus grayed");
}
bool headless_menu_bar_enabled() { return g_menu_bar_enabled; }

bool wave_device_open(int bits_per_sample, int sample_rate, int channels)
{
    if (g_wave_fail_open || g_wave_open) return false;
    g_wave_open = true;
    g_wave_opens++;
    g_wave_bits = bits_per_sample;
    g_wave_rate = sample_rate;
    g_wave_channels = channels;
    headless_record_effect("wave open");
    return true;
}

bool wave_device_write(int header, const uint8_t* data, uint32_t length)
{
    // All refusals come before any change, so a failed write leaves no trace. The range check also
    // guards the index into g_wave_prepared.
    if (!g_wave_open || g_wave_fail_write || header == g_wave_refused_header || header < 0 || header >= WAVE_HEADER_COUNT)
        return false;
    g_wave_prepared[header] = true;
    // Copies the bytes, so the record stays right when the caller refills its buffer.
    g_wave_writes.push_back({header, std::vector<uint8_t>(data, data + length)});
    g_wave_playing.push_back(header);
    headless_record_effect("wave write " + std::to_string(header));
    return true;
}

void wave_device_unprepare(int header)
{
    if (header < 0 || header >= WAVE_HEADER_COUNT) return;
    // Recorded even if the header was not prepared, so tests see repeated calls as well.
    g_wave_unprepares.push_back(header);
    g_wave_prepared[header] = false;
}

void wave_device_close()
{
    if (!g_wave_open) return;
    // The reset returns every header still playing, each with its notice.
    for (int header : g_wave_playing) g_wave_notices.push_back(header);
    g_wave_playing.clear();
    // Goes by header number, not playing order. With 2 and then 0 playing, and 1 finished but
    // still prepared, the notices gain 2, 0 and the unprepares gain 0, 1, 2.
    for (int header = 0; header < WAVE_HEADER_COUNT; header++)
        if (g_wave_prepared[header]) wave_device_unprepare(header);
    g_wave_open = false;
    g_wave_closes++;
    headless_record_effect("wave close");
}

bool wave_device_is_open() { return g_wave_open; }

// Refers to the live list, which later writes extend and a reset empties; copy it to compare
// before and after.
const std::vector<HeadlessWaveWrite>& headless_wave_writes() { return g_wave_writes; }
int headless_wave_opens() { return g_wave_opens; }
int headless_wave_closes() { return g_wave_closes; }

void headless_wave_format(int* bits, int* rate, int* channels)
{
    *bits = g_wave_bits;
    *rate = g_wave_rate;
    *channels = g_wave_channels;
}

const std::vector<int>& headless_wave_unprepares() { return g_wave_unprepares; }
void headless_wave_fail_open(bool fail) { g_wave_fail_open = fail; }
void headless_wave_fail_write(bool fail) { g_wave_fail_write = fail; }
void headless_wave_refuse_header(int header) { g_wave_refused_header = header; }
const std::vector<int>& headless_wave_playing() { return g_wave_playing; }

void headless_wave_finish(int count)
{
    // Stops early when fewer are playing than asked for. With 0, 1, 2 playing and a count of 2,
    // the notices gain 0, 1 and 2 plays on.
    for (int i = 0; i < count && !g_wave_playing.empty(); i++) {
        g_wave_notices.push_back(g_wave_playing.front());
        g_wave_playing.erase(g_wave_playing.begin());
    }
}

std::vector<int> headless_take_wave_notices()
{
    std::vector<int> notices;
    // The swap empties the queue as it hands it over, so each notice is delivered once.
    notices.swap(g_wave_notices);
    return notices;
}

void write_error_line(const char* line) { g_error_lines.push_back(line ? line : ""); }
const std::vector<std::string>& headless_error_lines() { return g_error_lines; }
