/*
 * Reads the UTC system time as milliseconds; FILETIME counts 100-nanosecond units, 10,000 to each.
 */
#include "service/SystemClock.h"

ULONGLONG SystemTimeMs() {
    SYSTEMTIME now;
    GetSystemTime(&now);
    FILETIME file;
    SystemTimeToFileTime(&now, &file);
    return ((static_cast<ULONGLONG>(file.dwHighDateTime) << 32) | file.dwLowDateTime) / 10000;
}
