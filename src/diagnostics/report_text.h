// Building the plain-text reports of the voice windows (the audio check, 音量をそろえる).
#pragma once

#include <cstdio>
#include <string>

// Appends printf-formatted text (one number) to a report text.
template <typename T>
void append_number(std::string& text, const char* format, T value)
{
    char piece[64];
    snprintf(piece, sizeof piece, format, value);
    text += piece;
}
