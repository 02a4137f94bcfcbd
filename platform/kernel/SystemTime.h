// The system time's scale: 100 ns units since 1601-01-01 00:00 UTC (a
// FILETIME), from the start of 1601 to the end of 30827, as far as the
// platform's SYSTEMTIME reaches. A moment outside is refused, never wrapped.
#pragma once

#include <cstdint>
#include <string>

#include "MorvikPlatform.h"

namespace sim {

constexpr uint64_t kFileTimeUnitsPerMs = 10000;
// The last unit of 30827, which ends 10,674,942 days after 1601 began.
constexpr uint64_t kLastFileTime = 10674942ull * 86400000ull * kFileTimeUnitsPerMs - 1;

// A moment computed from others, wide enough that no sum or product of a
// file time, a millisecond count and a time-zone bias overflows.
using WideTime = __int128;
inline bool InSystemTimeRange(WideTime time) { return time >= 0 && time <= static_cast<WideTime>(kLastFileTime); }

// False for a field out of its range or a moment outside the platform's.
bool ToFileTime(const SYSTEMTIME& time, uint64_t* fileTime);
// "YYYY-MM-DD hh:mm:ss" (the time of day may be left out) as UTC.
bool ParseUtcMoment(const std::string& text, uint64_t* fileTime);

}  // namespace sim
