// The clock on Windows.
#include <windows.h>

#include "platform/clock.h"

// Takes all the fields from one clock reading, so they belong together.
LocalTime local_time()
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}
