/*
 * Runs mono samples through libvorbisenc in blocks of up to 1024 frames, packs the resulting
 * packets into Ogg pages and adds up the page sizes. The encoder's states are set up each on the
 * one before and cleared in reverse.
 */
#include "bare_encode.h"

#include <vorbis/vorbisenc.h>

size_t bare_encode(const int16_t* samples, size_t frames, int rate, float quality)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, 1, rate, quality);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_packet h1, h2, h3;
    vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    ogg_stream_packetin(&os, &h3);
    size_t bytes = 0;
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) bytes += size_t(og.header_len + og.body_len);
    size_t done = 0;
    bool end = false;
    while (!end) {
        const size_t n = frames - done < 1024 ? frames - done : 1024;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i) buffer[0][i] = samples[done + i] / 32768.f;
            done += n;
        }
        // A count of 0 tells the encoder that the input has ended, so 2500 frames go in as 1024,
        // 1024, 452 and 0.
        vorbis_analysis_wrote(&vd, int(n));
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    bytes += size_t(og.header_len + og.body_len);
                    if (ogg_page_eos(&og)) end = true;
                }
            }
        }
        if (n == 0) end = true;
    }
    while (ogg_stream_flush(&os, &og)) bytes += size_t(og.header_len + og.body_len);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return bytes;
}
