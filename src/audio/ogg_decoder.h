// Decoding of the OGG Vorbis recordings into WAV files.
#pragma once

// Decodes the OGG Vorbis file at ogg_path into a 16-bit PCM WAV file at wav_path (the layout
// write_wav_header writes), in the recording's sample rate and channel count; the WAV file is
// created or replaced. Returns 1 on success, 0 on failure: a missing, empty, truncated or
// damaged file, or one that is not Vorbis. A failed decode leaves no partial WAV file behind;
// when the recording cannot be opened as Vorbis at all, wav_path is not touched.
int decode_ogg(const char* ogg_path, const char* wav_path);
