// Speed change without a change of pitch, run once per prepared clip whose speed adjustment is
// not 0: PICOLA (pointer interval controlled overlap and add), one channel at a time.
//
// Algorithm: the work buffer holds 2 x maxP samples of one channel. An AMDF search (average
// magnitude difference, smallest sum of |x[j + d] - x[j]|) finds the pitch period p at its
// front; A and B are the two periods that follow one another there. To slow down (rate r > 1),
// A is written and then replaced by a cross-fade from B into A, so the period is heard twice; to
// speed up (r < 1), B is replaced by a cross-fade from A into B and A is dropped. Then n samples
// are copied unchanged, where n follows from L = p x e (e = 1 / (r - 1) or r / (1 - r)) with the
// fractions carried over from cycle to cycle so that the length does not drift. Each cycle
// keeps output / input = r.
//
// Units: samples of one channel, at the recording's sample rate; the pitch is searched between
// 250 Hz (minP = rate / 250 samples) and 60 Hz (maxP = rate / 60). Inside, a 16-bit sample is
// its value and an 8-bit sample its value x 256, so both widths use the same search and fades.
//
// Limits: 8- and 16-bit PCM, one or two channels, sample rates from 250 Hz (below, the shortest
// period would be 0 and a cycle would make no progress) to 768000 Hz (keeps the AMDF sums within
// 32 bits). Everything else, a rate of 0 or less and a rate of exactly 1 leave the clip at its
// speed: the source is copied. The diagnostic lines go to the standard output, which the
// windowed program does not show.
//
// Cost: the search dominates, up to maxP x (maxP - minP + 1) differences per cycle. It keeps
// the plain search's answer exactly but skips work (see find_pitch_period).
#include "audio/time_scale.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "audio/pcm.h"

// ---- Sample blocks -----------------------------------------------------------------------

// Takes up to count samples from the source into buffer and returns how many whole samples it
// took; a last byte short of a sample is passed over. Called a few times per pitch cycle.
static int32_t read_sample_block(SampleSource* source, int bits, int32_t* buffer, int32_t count)
{
    const int32_t bps = bits / 8;
    int32_t left = source->len - source->pos;
    if (left < 0) left = 0;
    int32_t take = left / bps < count ? left : count * bps;
    const uint8_t* p = source->data + source->pos;
    source->pos += take;
    int32_t samples = take / bps;
    if (bits == 16) {
        for (int32_t i = 0; i < samples; ++i) buffer[i] = int16_t(uint16_t(p[2 * i] | (p[2 * i + 1] << 8)));
    } else {
        for (int32_t i = 0; i < samples; ++i) buffer[i] = (int32_t(p[i]) - 128) * 256;
    }
    return samples;
}

// Appends count samples from buffer to the destination: 16 bits as the low two bytes, 8 bits as
// the value / 256 (toward zero) + 128. What does not fit is cut, and the sink then stays full.
static void write_sample_block(SampleSink* sink, int bits, const int32_t* buffer, int32_t count)
{
    const int32_t bps = bits / 8;
    int32_t room = sink->len - sink->pos;
    if (room <= 0 || count <= 0) return;
    int32_t whole = room / bps < count ? room / bps : count;
    uint8_t* p = sink->data + sink->pos;
    if (bits == 16) {
        for (int32_t i = 0; i < whole; ++i) {
            uint32_t v = uint32_t(buffer[i]);
            p[2 * i] = uint8_t(v);
            p[2 * i + 1] = uint8_t(v >> 8);
        }
    } else {
        for (int32_t i = 0; i < whole; ++i) p[i] = uint8_t(buffer[i] / 256 + 128);
    }
    int32_t written = whole * bps;
    if (whole < count && written < room) {
        // The first bytes of a sample cut by an odd end of the destination (16 bits).
        p[written] = uint8_t(uint32_t(buffer[whole]));
        written = room;
    }
    sink->pos += written;
}

// ---- Pitch search ------------------------------------------------------------------------

// The reference search: every lag summed in full, in ascending order.
int32_t find_pitch_period_plain(int32_t lo, int32_t hi, int32_t window, const int32_t* x)
{
    int32_t best_lag = lo;
    int32_t best = 0;
    for (int32_t d = lo; d <= hi; ++d) {
        int32_t sum = 0;
        for (int32_t j = 0; j < window; ++j) {
            int32_t t = x[j + d] - x[j];
            sum += t < 0 ? -t : t;
        }
        // The sums cannot overflow: see amdf_capped.
        if (d == lo || sum < best) {
            best = sum;
            best_lag = d;
        }
    }
    return best_lag;
}

// Samples summed between two checks of the running sum; a multiple of the vector width.
static const int32_t AMDF_BLOCK = 32;

// The AMDF sum of lag d, abandoned as soon as it exceeds limit (the value returned is then
// above limit but not the full sum). The fixed-length inner block lets the compiler vectorise.
static inline int32_t amdf_capped(const int32_t* x, int32_t d, int32_t window, int32_t limit)
{
    const int32_t* y = x + d;
    int32_t sum = 0;
    int32_t j = 0;
    for (; j + AMDF_BLOCK <= window; j += AMDF_BLOCK) {
        int32_t part = 0;
        for (int32_t i = 0; i < AMDF_BLOCK; ++i) {
            int32_t t = y[j + i] - x[j + i];
            part += t < 0 ? -t : t;
        }
        sum += part;
        // No overflow: the buffer holds 16-bit values (8-bit samples are x 256), so a term
        // |x[j + d] - x[j]| is at most 65535, and the window is at most maxP = 768000 / 60 = 12800
        // samples; every sum stays below 65535 x 12800 = 838 848 000 < 2^31 - 1, so the 32-bit
        // sums and this comparison are exact.
        if (sum > limit) return sum;
    }
    for (; j < window; ++j) {
        int32_t t = y[j] - x[j];
        sum += t < 0 ? -t : t;
    }
    return sum;
}

// The search time-scaling runs once per cycle: the plain search's lag from far fewer sums.
int32_t find_pitch_period_from(int32_t lo, int32_t hi, int32_t window, const int32_t* x, int32_t first)
{
    if (hi < lo) return lo;
    if (first < lo || first > hi) first = lo;
    // Measuring a likely lag first gives a small bound at once, so that most other lags are
    // abandoned after a block or two. Every lag is still examined: a lag beats the best so far
    // when its sum is smaller, or equal and the lag smaller, which is the plain search's answer
    // whatever the order. Sums are non-negative, so a lag can be abandoned once its partial sum
    // exceeds best (a smaller lag, which may still tie) or reaches best (a larger lag).
    int32_t best_lag = first;
    int32_t best = amdf_capped(x, first, window, 0x7fffffff);
    for (int32_t d = lo; d <= hi; ++d) {
        if (d == first) continue;
        int32_t limit = d < best_lag ? best : best - 1;
        if (limit < 0) continue;
        int32_t sum = amdf_capped(x, d, window, limit);
        if (sum <= limit) {
            best = sum;
            best_lag = d;
        }
    }
    return best_lag;
}

// The fast search with no likely lag known: the smallest lag is measured first.
int32_t find_pitch_period(int32_t lo, int32_t hi, int32_t window, const int32_t* x)
{
    return find_pitch_period_from(lo, hi, window, x, lo);
}

// ---- PICOLA ------------------------------------------------------------------------------

// Overwrites to[0 .. p) with the cross-fade that starts like from and ends like to (weights
// i / p in extended precision, truncated toward zero). Once per pitch cycle.
static void cross_fade(int32_t* to, const int32_t* from, int32_t p)
{
    long double step = 1.0L / p;
    for (int32_t i = 0; i < p; ++i) {
        long double w = i * step;
        to[i] = int32_t((long double)from[i] * (1.0L - w) + (long double)to[i] * w);
    }
}

// One channel of a clip; runs once per channel of every clip whose speed is adjusted.
int picola_mono(SampleSource* source, SampleSink* sink, int bits, double rate, int sample_rate)
{
    // Exactly 1 would need an infinite copy run (and not-a-number no run at all).
    if (!(rate > 0) || rate == 1) {
        std::printf("Error : illeagal compansion rate!\n");
        return 0;
    }
    if (bits != 8 && bits != 16) return 0;
    if (sample_rate < 250 || sample_rate > 768000) {
        std::printf("Error : unsupported sample rate!\n");
        return 0;
    }
    const bool expand = rate > 1;
    const double e = expand ? 1.0 / (rate - 1.0) : rate / (1.0 - rate);
    const int32_t min_p = sample_rate / 250;
    const int32_t max_p = sample_rate / 60;
    const int32_t N = 2 * max_p;
    std::vector<int32_t> work;
    try {
        work.resize(size_t(N));
    } catch (const std::bad_alloc&) {
        std::printf("Error : malloc failed!\n");
        return 0;
    }
    int32_t* buf = work.data();

    int32_t got = read_sample_block(source, bits, buf, N);
    if (got < N) {
        write_sample_block(sink, bits, buf, got);
        return 1;
    }
    double carry = 0;
    int32_t p = min_p;
    // Each pass is one cycle; it ends only through a finishing write when the source runs out,
    // or early once the destination is full, since later writes would add nothing.
    while (sink->pos < sink->len) {
        // Speech keeps its pitch from one cycle to the next: the last period is searched first.
        p = find_pitch_period_from(min_p, max_p, max_p, buf, p);
        double L = double(p) * e;
        // A rate a hair from 1 makes L larger than any source; capping it keeps the conversion
        // defined, and the cycle copies the rest of the source either way.
        if (L > 4e18) L = 4e18;
        int64_t n = int64_t(L);
        carry += double(n) - L;
        // n - L is never positive, so in practice only the second branch fires; the first keeps
        // the rule symmetric.
        if (carry >= 0.5) {
            n -= 1;
            carry -= 1;
        } else if (carry <= -0.5) {
            n += 1;
            carry += 1;
        }
        if (expand) {
            write_sample_block(sink, bits, buf, p);
            cross_fade(buf, buf + p, p);
        } else {
            cross_fade(buf + p, buf, p);
            std::memmove(buf, buf + p, size_t(N - p) * sizeof(int32_t));
            got = read_sample_block(source, bits, buf + (N - p), p);
            if (got < p) {
                write_sample_block(sink, bits, buf, N - p + got);
                return 1;
            }
        }
        while (n >= N) {
            write_sample_block(sink, bits, buf, N);
            got = read_sample_block(source, bits, buf, N);
            if (got < N) {
                write_sample_block(sink, bits, buf, got);
                return 1;
            }
            n -= N;
            if (sink->pos >= sink->len) return 1;
        }
        int32_t m = int32_t(n);
        write_sample_block(sink, bits, buf, m);
        std::memmove(buf, buf + m, size_t(N - m) * sizeof(int32_t));
        got = read_sample_block(source, bits, buf + (N - m), m);
        if (got < m) {
            write_sample_block(sink, bits, buf, N - m + got);
            return 1;
        }
    }
    return 1;
}

// ---- Whole clips -------------------------------------------------------------------------

// The fallback: the clip keeps its speed.
static void copy_source(const uint8_t* source, int32_t source_len, uint8_t* destination, int32_t destination_len)
{
    int32_t n = source_len < destination_len ? source_len : destination_len;
    if (n > 0) std::memcpy(destination, source, size_t(n));
}

// A whole clip: mono directly, stereo channel by channel, anything else copied.
void time_scale_pcm(const uint8_t* source, int32_t source_len, uint8_t* destination, int32_t destination_len,
                    double rate, int bits, int channels, int sample_rate)
{
    if (channels != 1 && channels != 2) {
        copy_source(source, source_len, destination, destination_len);
        return;
    }
    if (rate <= 0 || rate == 1) {
        std::printf("illeagal compansion rate !!\n");
        copy_source(source, source_len, destination, destination_len);
        return;
    }
    if (channels == 1) {
        SampleSource in = {source, source_len, 0};
        SampleSink out = {destination, destination_len, 0};
        if (!picola_mono(&in, &out, bits, rate, sample_rate)) copy_source(source, source_len, destination, destination_len);
        return;
    }
    if (bits != 8 && bits != 16) {
        copy_source(source, source_len, destination, destination_len);
        return;
    }
    // Stereo: each channel is taken out into a block of its own, time-scaled with its own pitch
    // searches and put back, so both come out with the rate's length.
    const int32_t bps = bits / 8;
    const int32_t in_len = source_len > 0 ? source_len / 2 : 0;
    const int32_t out_len = destination_len > 0 ? destination_len / 2 : 0;
    std::vector<uint8_t> in_block, out_block;
    for (int ch = 0; ch < 2; ++ch) {
        try {
            in_block.assign(size_t(in_len), silence_byte(bits));
            out_block.assign(size_t(out_len), silence_byte(bits));
        } catch (const std::bad_alloc&) {
            std::printf("Error : malloc failed!\n");
            copy_source(source, source_len, destination, destination_len);
            return;
        }
        for (int64_t i = 0; (i + 1) * bps <= in_len && (2 * i + ch + 1) * bps <= source_len; ++i)
            std::memcpy(&in_block[size_t(i * bps)], source + (2 * i + ch) * bps, size_t(bps));
        SampleSource in = {in_block.data(), in_len, 0};
        SampleSink out = {out_block.data(), out_len, 0};
        if (!picola_mono(&in, &out, bits, rate, sample_rate)) {
            copy_source(source, source_len, destination, destination_len);
            return;
        }
        for (int64_t i = 0; (i + 1) * bps <= out_len && (2 * i + ch + 1) * bps <= destination_len; ++i)
            std::memcpy(destination + (2 * i + ch) * bps, &out_block[size_t(i * bps)], size_t(bps));
    }
}
