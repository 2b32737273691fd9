/*
 * Writes times as text to the millisecond. Each public function first floors its time to whole
 * milliseconds, then splits it into fields that digits() pads with zeros. UTC fields come from the
 * chrono calendar, local ones from the C library, whose answer also yields the offset.
 */
#include "time_text.h"

#include <cstdlib>
#include <ctime>

namespace tarvel {

namespace {

// Pads but never cuts: at width 3, 7 gives "007" and 1234 stays "1234".
std::string digits(long long value, std::size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) {
        text.insert(0, width - text.size(), '0');
    }
    return text;
}

} // namespace

std::string isoTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // floor() goes towards the past even before 1970, where a cast would go towards zero, so the
    // time of day below is never negative.
    const auto millisecondsSinceEpoch = floor<milliseconds>(time);
    const auto day = floor<days>(millisecondsSinceEpoch);
    const year_month_day date{day};
    const hh_mm_ss clock{millisecondsSinceEpoch - day};
    return digits(static_cast<int>(date.year()), 4) + "-" +
           digits(static_cast<unsigned>(date.month()), 2) + "-" +
           digits(static_cast<unsigned>(date.day()), 2) + "T" + digits(clock.hours().count(), 2) +
           ":" + digits(clock.minutes().count(), 2) + ":" + digits(clock.seconds().count(), 2) +
           "." + digits(clock.subseconds().count(), 3) + "Z";
}

std::string localIsoTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto millisecondsSinceEpoch = floor<milliseconds>(time);
    const auto wholeSeconds = floor<seconds>(millisecondsSinceEpoch);
    const std::time_t since = system_clock::to_time_t(wholeSeconds);
    std::tm local{};
#ifdef _WIN32
    // The two calls take their arguments in opposite order.
    localtime_s(&local, &since);
#else
    localtime_r(&since, &local);
#endif
    // The offset is what the local fields say beyond the UTC seconds they came from.
    const sys_days day = year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday;
    const auto fields = day + hours(local.tm_hour) + minutes(local.tm_min) + seconds(local.tm_sec);
    const auto offset = duration_cast<minutes>(fields - wholeSeconds);
    // The sign is written apart, so hours and minutes are split from the bare size: -210 minutes
    // gives 3 and 30, hence "-03:30".
    const auto size = std::abs(offset.count());
    const auto milliseconds = (millisecondsSinceEpoch - wholeSeconds).count();
    return digits(local.tm_year + 1900, 4) + "-" + digits(local.tm_mon + 1, 2) + "-" +
           digits(local.tm_mday, 2) + "T" + digits(local.tm_hour, 2) + ":" +
           digits(local.tm_min, 2) + ":" + digits(local.tm_sec, 2) + "." + digits(milliseconds, 3) +
           (offset.count() < 0 ? "-" : "+") + digits(size / 60, 2) + ":" + digits(size % 60, 2);
}

std::string secondsText(std::chrono::nanoseconds elapsed) {
    // Cuts rather than rounds: 1999900000 ns becomes 1999 ms and gives "1.999".
    const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(elapsed).count();
    return std::to_string(milliseconds / 1000) + "." + digits(milliseconds % 1000, 3);
}

} // namespace tarvel
