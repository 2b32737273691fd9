// Times as the tools write them: ISO 8601 stamps of the wall clock, and seconds elapsed.
#pragma once

#include <chrono>
#include <string>

namespace tarvel {

// ISO 8601 in UTC to the millisecond: "2026-12-24T06:14:05.123Z".
std::string isoTime(std::chrono::system_clock::time_point time);

// ISO 8601 in the local time zone to the millisecond, with its offset from UTC:
// "2026-12-24T07:14:05.123+01:00".
std::string localIsoTime(std::chrono::system_clock::time_point time);

// Seconds to the millisecond: "12.345".
std::string secondsText(std::chrono::nanoseconds elapsed);

} // namespace tarvel
