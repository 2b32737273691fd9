/*
 * Turns what the commands find into the text they print, plain or as JSON with one object per
 * line. Each formatter takes the chosen style and returns a finished string, newlines included, so
 * a caller only has to write it out. The JSON is put together by hand: text goes through one
 * escaping function, and the name and value of a line come from one helper that single values and
 * watched changes share. No state is kept between calls.
 */
#include "output_format.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tarvel::io {

namespace {

// Gives the two fields without braces, so that formatLineValues can close the object at once while
// formatChange appends its own fields first.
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

std::string formatInfo(const InfoReport& info, OutputStyle style) {
    if (style == OutputStyle::Json) {
        // An empty path means the library's file is not known; JSON says so with null, the plain
        // text with "unknown".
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

// values runs parallel to lines and is indexed without a check, so it must be at least as long. No
// lines give an empty string.
std::string formatLineValues(const std::vector<Line>& lines, const std::vector<bool>& values,
                             OutputStyle style) {
    std::string text;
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
        json += ",\"elapsed\":" + secondsText(change.elapsed);
        json += ",\"time\":" + jsonString(isoTime(change.time));
        json += ",\"local\":" + jsonString(localIsoTime(change.time));
        return json + "}\n";
    }
    return secondsText(change.elapsed) + " " + lineName(change.line) + ": " +
           (change.value ? "1 " : "0 ") + std::string(edgeName(change.edge)) + "\n";
}

} // namespace tarvel::io
