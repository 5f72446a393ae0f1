// The volume, pitch and speed files of a voice as a user edits them: the input is the whole
// file. It is read into a table, written back, read and written again.
//
// Invariants: every value read back lies within the rounding of the written three decimals of
// the value read first; from the first rewrite on, reading and writing change nothing (the same
// table, the same bytes).
#include <cmath>
#include <string>

#include "voices/voices.h"
#include "fuzz_support.h"
#include "settings/adjustments.h"

static std::string g_file_path;
static const char VOICE[] = "voice";
static const char FILE_NAME[] = "pitch.txt";

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start();
    g_file_path = std::string(FUZZ_FOLDER) + "\\@" + VOICE + "\\" + FILE_NAME;
    return 0;
}

// Reads the voice's file into a table, then writes the table back and gives the bytes written.
static std::string load_and_save(AdjustmentTable& table)
{
    load_adjustments(FILE_NAME, table, 0.0);
    fuzz_expect(table.size() == ADJUSTMENT_ROWS, "a table has a row per card");
    fuzz_expect(save_adjustments(FILE_NAME, table, 0.0), "the table is written");
    std::string written;
    fuzz_expect(memory_file_get(g_file_path, &written), "the written file is there");
    return written;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_reset();
    g_yomite_names = {VOICE};
    g_current_yomite = 0;
    memory_file_put(g_file_path, data, size);

    AdjustmentTable first, second, third;
    load_and_save(first);
    std::string written = load_and_save(second);
    std::string again = load_and_save(third);
    for (size_t card = 0; card < ADJUSTMENT_ROWS; card++)
        for (size_t half = 0; half < 2; half++) {
            double a = first[card][half], b = second[card][half];
            fuzz_expect(std::isfinite(a), "every value read is a finite number");
            fuzz_expect(std::fabs(a - b) <= 0.0005 * (1 + 1e-9) + std::fabs(a) * 1e-15, "a value reads back to its three decimals");
            fuzz_expect(third[card][half] == b, "a rewritten value reads back unchanged");
        }
    fuzz_expect(again == written, "a rewritten file is written again unchanged");
    return 0;
}
