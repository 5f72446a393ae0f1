// The rules of the WAV export window (template 110) and its worker thread.
#pragma once
