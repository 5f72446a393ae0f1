/*
 * Pulls chunks of up to 4 KiB from libvorbisfile and appends each to the caller's vector.
 */
#include "bare_decode.h"

#include <vorbis/vorbisfile.h>

bool bare_decode(FILE* file, bool reserve, std::vector<char>* pcm)
{
    OggVorbis_File vf;
    if (ov_open_callbacks(file, &vf, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
        // After a failed open libvorbisfile does not own the file, so ov_clear cannot close it.
        fclose(file);
        return false;
    }
    pcm->clear();
    if (reserve) pcm->reserve(size_t(ov_pcm_total(&vf, -1)) * size_t(ov_info(&vf, -1)->channels) * 2);
    char chunk[4096];
    int section = 0;
    long n;
    while ((n = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section)) > 0) pcm->insert(pcm->end(), chunk, chunk + n);
    ov_clear(&vf);  // closes the file
    return true;
}
