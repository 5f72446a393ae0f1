// A window of the program, as every service that shows or owns one names it.
//
// The services of the system are plain functions, a header per service, with two
// implementations chosen at link time: the Win32 one for the program, and a headless one for
// tests (platform/headless) that records what was shown and answers from a script.
#pragma once

// A window of the program (an HWND on Windows); null means no owner.
typedef void* WindowHandle;
