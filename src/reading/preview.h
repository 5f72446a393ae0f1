// The preview buttons (♪) of the adjustment windows: one verse of the pair the reading is about
// to play, prepared with the tables as they are now.
#pragma once

// The lower row's button (simonoku true: the lower verse of the card read last) or the upper
// row's (the upper verse of the card read next). Pressed while its own verse plays, it only stops
// it; otherwise it ends whatever plays or waits (a step, its timers, the other preview) and plays
// its verse. Nothing happens while an export runs or the studio is open.
void press_preview(bool simonoku);
