#include "base/device_names.h"

bool windows_device_name(const std::string& name)
{
    // A dot or a space is never the trail byte of a double-byte character (trail bytes start at
    // 0x40), so these bytes are the characters themselves.
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    // Every device name is ASCII; a stem holding any other byte is none of them, so changing
    // the case of ASCII letters alone cannot make a double-byte name match.
    for (char& c : stem)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    static const char* const names[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : names)
        if (stem == device) return true;
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) && stem[3] >= '0'
        && stem[3] <= '9';
}
