/*
 * Turns interleaved 16-bit samples into a complete Ogg stream in memory. The three Vorbis header
 * packets go out first, then the samples pass in small blocks through analysis and bitrate
 * management, come out as packets and are gathered into pages that take_pages appends to out. The
 * loop ends when the page marked as the stream's last has been appended, not when the input runs
 * out.
 */
#include "audio/ogg_encoder.h"

#include <vorbis/vorbisenc.h>

// Appends every page the stream has ready (all of them when flushing); true at the last page.
static bool take_pages(ogg_stream_state* os, std::string* out, bool flush)
{
    ogg_page og;
    bool end = false;
    // Pageout holds a page back until enough data has gathered or the stream ends; flush forces
    // out a part-filled one.
    while (flush ? ogg_stream_flush(os, &og) : ogg_stream_pageout(os, &og)) {
        out->append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
        out->append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
        if (ogg_page_eos(&og)) end = true;
    }
    return end;
}

bool encode_ogg(const PcmFormat& format, const int16_t* samples, size_t frames, float quality, std::string* out)
{
    out->clear();
    const int channels = format.channels;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (format.bits_per_sample != 16 || channels < 1 || quality < -0.1f || quality > 1.f
        || vorbis_encode_init_vbr(&vi, channels, format.sample_rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    // A spoken take of a minute is about a megabyte at the studio's quality.
    out->reserve(frames * size_t(channels) / 4 + 8192);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 20061);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing here makes the audio start on a fresh page, as Vorbis in Ogg requires.
    take_pages(&os, out, true);

    // Blocks of 1024 frames: the encoder's analysis buffer grows to whatever it is handed.
    size_t done = 0;
    bool end = false;
    while (!end) {
        // 2500 frames go in as 1024, 1024 and 452, then a turn with n = 0.
        const size_t n = frames - done < 1024 ? frames - done : 1024;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            const int16_t* in = samples + done * size_t(channels);
            for (int c = 0; c < channels; ++c) {
                float* to = buffer[c];
                // Splits the interleaved input into one array per channel, scaled so that -32768
                // becomes -1.0.
                for (size_t i = 0; i < n; ++i) to[i] = float(in[i * size_t(channels) + size_t(c)]) * (1.f / 32768.f);
            }
            done += n;
        }
        vorbis_analysis_wrote(&vd, int(n));  // 0 marks the end of the stream
        while (!end && vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                if (take_pages(&os, out, false)) end = true;
            }
        }
    }
    // The block refers to the DSP state and that to vi, so they are cleared before it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return true;
}
