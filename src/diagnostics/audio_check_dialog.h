// The rules of the audio file check window (template 106).
#pragma once
