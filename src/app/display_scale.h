// Sizes in pixels at the DPI of the monitor a window is on. The windows from templates scale by
// their font; these are the sizes the program makes itself (the read button's font, the studio's
// verse text). 96 DPI is 100 %; a DPI of 0 or less (unknown) counts as 96.
#pragma once

// A length of `pixels` at 96 DPI, at `dpi` (rounded to the nearest pixel).
int scaled_pixels(int pixels, int dpi);

// The read button's font height for a client area of the given height in pixels at `dpi`: the
// client height counted at 96 DPI goes through button_font_height, and the height it gives is
// scaled back, so that the steps fall at the same size of the window at every scale (at 96 DPI it
// is button_font_height itself).
int button_font_height_at_dpi(int client_height, int dpi);

// The font height (lfHeight, negative: the characters' height) of the studio's verse text at
// `dpi`: three times the window's 9-point font.
int studio_verse_font_height(int dpi);
