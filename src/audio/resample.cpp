// Pitch change by resampling, run once per prepared clip whose pitch adjustment is not 0.
//
// Algorithm: output frame j sits at source position j / R frames (R = output length / input
// length). With k = trunc(j / R) and u = j / R - k (0 <= u < 1), every channel of the frame is
// the cubic through the samples of source frames k-1, k, k+1 and k+2, evaluated at u (the
// four-point Lagrange form). There is no low-pass filter: raising the pitch folds anything
// above the new Nyquist frequency back down, which the recordings of voices tolerate.
//
// Units: lengths and offsets in bytes, positions in frames. A sample outside the source (before
// frame 0, at or past the source length, or a last sample cut short by an odd length) counts as
// 0. The result is truncated toward zero and clamped to +-full scale, so an overshoot never
// wraps.
//
// Precision: the position and the cubic are evaluated in double, with the samples kept as
// integers (the result is the same sum scaled by full scale, without dividing and multiplying
// back). Against the literal formula in extended precision the value differs by far less than
// one unit, so after truncation the output agrees to within one unit. At R = 0.5 (and any
// ratio that lands exactly on source frames) the weights are exactly 0 and 1, so source frames
// come out unchanged.
//
// Limits: 8-, 16-, 24- and 32-bit PCM, any channel count; nothing is allocated. The output
// length must fit in a signed 32-bit byte count.
#include "audio/resample.h"

#include "audio/pcm.h"

// The output size; clip preparation sizes its buffers with the same rule.
int32_t resample_output_length(int32_t source_len, double ratio, int bits, int channels)
{
    int32_t f = frame_size(bits, channels);
    if (f == 0 || source_len <= 0 || !(ratio > 0)) return 0;
    double len = ratio * double(source_len);
    // Also refuses an infinite length (and, through !(ratio > 0) above, not-a-number).
    if (!(len < 2147483648.0)) return 0;
    int32_t out = int32_t(len);
    if (f > 1) out -= out % f;
    return out > 0 ? out : 0;
}

// Value of one sample of the given width at p (the width is a constant, so this folds away).
template <int Bits>
static inline int32_t read_sample(const uint8_t* p)
{
    return sample_value(p, Bits);
}

// The resampling loop for one sample width: out_frames frames at step 1 / ratio.
template <int Bits>
static void resample_frames(const uint8_t* source, int32_t source_len, uint8_t* destination, int32_t out_frames,
                            double step, int channels)
{
    const int bps = Bits / 8;
    const int64_t f = int64_t(bps) * channels;
    const int64_t len = source_len;
    const int64_t fs = full_scale(Bits);
    // Source frames k with k - 1 >= 0 and every byte of frame k + 2 inside the source need no
    // bounds checks; the frames near both ends take the checked path.
    const int64_t whole_frames = len / f;
    for (int32_t j = 0; j < out_frames; ++j) {
        double pos = double(j) * step;
        int64_t k = int64_t(pos);
        double u = pos - double(k);
        // Lagrange weights of the points -1, 0, 1, 2 at u.
        double a = u + 1.0, c = u - 1.0, d = u - 2.0;
        double ab = a * u, cd = c * d;
        double w0 = -u * cd * (1.0 / 6.0);
        double w1 = a * cd * 0.5;
        double w2 = -ab * d * 0.5;
        double w3 = ab * c * (1.0 / 6.0);
        uint8_t* out = destination + int64_t(j) * f;
        if (k >= 1 && k + 2 < whole_frames) {
            const uint8_t* p = source + (k - 1) * f;
            for (int ch = 0; ch < channels; ++ch) {
                const uint8_t* q = p + ch * bps;
                double y = w0 * read_sample<Bits>(q) + w1 * read_sample<Bits>(q + f) +
                           w2 * read_sample<Bits>(q + 2 * f) + w3 * read_sample<Bits>(q + 3 * f);
                int64_t v = int64_t(y);
                v = v < -fs ? -fs : (v > fs ? fs : v);
                store_sample(out + ch * bps, Bits, int32_t(v));
            }
        } else {
            for (int ch = 0; ch < channels; ++ch) {
                int32_t s[4];
                for (int t = 0; t < 4; ++t) {
                    int64_t off = (k - 1 + t) * f + ch * bps;
                    s[t] = (off >= 0 && off + bps <= len) ? read_sample<Bits>(source + off) : 0;
                }
                double y = w0 * s[0] + w1 * s[1] + w2 * s[2] + w3 * s[3];
                int64_t v = int64_t(y);
                v = v < -fs ? -fs : (v > fs ? fs : v);
                store_sample(out + ch * bps, Bits, int32_t(v));
            }
        }
    }
}

// Once per clip whose pitch is adjusted.
int32_t resample_pcm(const uint8_t* source, int32_t source_len, uint8_t* destination, int32_t destination_len,
                     double ratio, int bits, int channels)
{
    int32_t out_len = resample_output_length(source_len, ratio, bits, channels);
    // The caller's block bounds the output, whatever length the ratio asks for.
    if (out_len > destination_len) out_len = destination_len > 0 ? destination_len : 0;
    int32_t f = frame_size(bits, channels);
    if (f > 1) out_len -= out_len % f;
    if (out_len <= 0) return 0;
    int32_t out_frames = out_len / f;
    // j / R as j x (1 / R): the rounding of 1 / R moves a position by at most j x 2^-53 of it,
    // under 2^-22 of a frame for the longest clip, far below one unit of output.
    double step = 1.0 / ratio;
    switch (bits) {
    case 8: resample_frames<8>(source, source_len, destination, out_frames, step, channels); break;
    case 16: resample_frames<16>(source, source_len, destination, out_frames, step, channels); break;
    case 24: resample_frames<24>(source, source_len, destination, out_frames, step, channels); break;
    case 32: resample_frames<32>(source, source_len, destination, out_frames, step, channels); break;
    default: return 0;
    }
    return out_len;
}
