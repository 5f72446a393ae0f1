#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>

#include "platform/platform.h"

// Writes every page the stream has ready (all of them when flushing); true at the last page.
static bool write_pages(ogg_stream_state* os, FILE* out, bool flush)
{
    ogg_page og;
    bool end = false;
    while (flush ? ogg_stream_flush(os, &og) : ogg_stream_pageout(os, &og)) {
        fwrite(og.header, 1, size_t(og.header_len), out);
        fwrite(og.body, 1, size_t(og.body_len), out);
        if (ogg_page_eos(&og)) end = true;
    }
    return end;
}

bool write_ogg_file(const char* path, const std::vector<int16_t>& samples, int channels, int sample_rate,
                    float quality)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (channels < 1 || vorbis_encode_init_vbr(&vi, channels, sample_rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    FILE* out = open_file(path, "wb");
    if (!out) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 20061);  // a fixed serial keeps generated files identical run to run
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    write_pages(&os, out, true);

    const size_t frames = samples.size() / size_t(channels);
    size_t done = 0;
    bool end = false;
    while (!end) {
        size_t n = frames - done < 1024 ? frames - done : 1024;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(done + i) * channels + c] / 32768.f;
            done += n;
        }
        vorbis_analysis_wrote(&vd, int(n));  // 0 marks the end of the stream
        while (!end && vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                if (write_pages(&os, out, false)) end = true;
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return fclose(out) == 0;
}
