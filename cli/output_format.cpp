/*
 * Turns the tool's results into text, in plain or JSON form. jsonString, digits and the time
 * functions produce the pieces, and formatInfo, formatLineValues and formatChange join them into
 * complete lines with their newlines; callers get strings back and nothing is printed here. Times
 * are rounded down to the millisecond, and the UTC and local forms of a change come from the same
 * instant, so they agree.
 */
#include "output_format.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tarvel::io {

namespace {

// Pads with leading zeros and never cuts: 5 at width 3 gives "005", 1234 stays "1234". Values are
// expected not to be negative, as the zeros would go before the sign.
std::string digits(long long value, std::size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) {
        text.insert(0, width - text.size(), '0');
    }
    return text;
}

// The members come without braces, so that formatChange can add more of them to the same object.
std::string jsonLineValue(const Line& line, bool value) {
    return "\"line\":" + jsonString(lineName(line)) + ",\"value\":" + (value ? "1" : "0");
}

} // namespace

std::string jsonString(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            json += "\\\"";
            break;
        case '\\':
            json += "\\\\";
            break;
        case '\n':
            json += "\\n";
            break;
        case '\r':
            json += "\\r";
            break;
        case '\t':
            json += "\\t";
            break;
        default:
            // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative,
            // fall below 0x20 and be escaped. Such bytes pass through unchanged.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                json += escaped;
            } else {
                json += c;
            }
        }
    }
    return json + "\"";
}

std::string isoTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // floor, unlike duration_cast, keeps the parts positive before 1970: one millisecond before
    // the epoch is 23:59:59.999 on 1969-12-31.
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
    // The two functions take their arguments in opposite order; both fill local rather than a
    // shared buffer.
    localtime_s(&local, &since);
#else
    localtime_r(&since, &local);
#endif
    // The offset is what the local fields say beyond the UTC seconds they came from.
    const sys_days day = year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday;
    // Reads the local fields as though they were UTC. With 07:14:05 local from 06:14:05 UTC the
    // difference is 60 minutes, printed as +01:00; daylight saving is included, since the fields
    // already reflect it.
    const auto fields = day + hours(local.tm_hour) + minutes(local.tm_min) + seconds(local.tm_sec);
    const auto offset = duration_cast<minutes>(fields - wholeSeconds);
    // The sign is written on its own, so the division works on the size: -210 gives "-", 3 and 30,
    // printed as -03:30.
    const auto size = std::abs(offset.count());
    const auto milliseconds = (millisecondsSinceEpoch - wholeSeconds).count();
    return digits(local.tm_year + 1900, 4) + "-" + digits(local.tm_mon + 1, 2) + "-" +
           digits(local.tm_mday, 2) + "T" + digits(local.tm_hour, 2) + ":" +
           digits(local.tm_min, 2) + ":" + digits(local.tm_sec, 2) + "." + digits(milliseconds, 3) +
           (offset.count() < 0 ? "-" : "+") + digits(size / 60, 2) + ":" + digits(size % 60, 2);
}

std::string secondsText(std::chrono::nanoseconds elapsed) {
    const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(elapsed).count();
    return std::to_string(milliseconds / 1000) + "." + digits(milliseconds % 1000, 3);
}

std::string formatInfo(const InfoReport& info, OutputStyle style) {
    if (style == OutputStyle::Json) {
        // An empty path becomes null here and "unknown" in the text form.
        return "{\"library\":" +
               (info.library.path.empty() ? std::string("null") : jsonString(info.library.path)) +
               ",\"simulated\":" + (info.library.simulatedBoard ? "true" : "false") +
               ",\"boards\":" + std::to_string(info.boards) +
               ",\"version\":" + jsonString(info.version) + "}\n";
    }
    return "Library: " + (info.library.path.empty() ? "unknown" : info.library.path) + "\n" +
           "Driver: " +
           (info.library.simulatedBoard
                ? "the simulated board (this tree's stand-in ZELTIX)"
                : "not the simulated board (the board maker's or another ZELTIX library)") +
           "\n" + "Boards: " + std::to_string(info.boards) + "\n" + "Version: " + info.version +
           "\n";
}

std::string formatLineValues(const std::vector<Line>& lines, const std::vector<bool>& values,
                             OutputStyle style) {
    std::string text;
    // values is read by the index of lines, so it must be at least as long.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (style == OutputStyle::Json) {
            text += '{';
            text += jsonLineValue(lines[i], values[i]);
            text += "}\n";
        } else if (lines.size() == 1) {
            text += values[i] ? "1\n" : "0\n";
        } else {
            text += lineName(lines[i]) + ": " + (values[i] ? "1" : "0") + "\n";
        }
    }
    return text;
}

std::string formatChange(const LineChange& change, OutputStyle style) {
    if (style == OutputStyle::Json) {
        std::string json = "{";
        json += jsonLineValue(change.line, change.value);
        json += ",\"edge\":" + jsonString(edgeName(change.edge));
        // Written without quotes, so elapsed is a JSON number.
        json += ",\"elapsed\":" + secondsText(change.elapsed);
        json += ",\"time\":" + jsonString(isoTime(change.time));
        json += ",\"local\":" + jsonString(localIsoTime(change.time));
        return json + "}\n";
    }
    return secondsText(change.elapsed) + " " + lineName(change.line) + ": " +
           (change.value ? "1 " : "0 ") + std::string(edgeName(change.edge)) + "\n";
}

} // namespace tarvel::io
