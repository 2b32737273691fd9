// What tarvel-io prints: plain text for people and shell scripts, or with --json one JSON
// object per line.
#pragma once

#include "bound_library.h"
#include "line_names.h"
#include "time_text.h"
#include "watch.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::io {

enum class OutputStyle { Text, Json };

// text as a JSON string, quotes included.
std::string jsonString(std::string_view text);

struct InfoReport {
    BoundLibrary library;
    std::uint32_t boards = 0;
    std::string version;
};

std::string formatInfo(const InfoReport& info, OutputStyle style);

// A line alone as just "1" or "0", so that a script can compare it; several as "IN 3: 1",
// one a line. In JSON, an object a line either way.
std::string formatLineValues(const std::vector<Line>& lines, const std::vector<bool>& values,
                             OutputStyle style);

// "12.345 IN 3: 1 rising"; in JSON the same fields and the wall-clock time, in UTC and local.
std::string formatChange(const LineChange& change, OutputStyle style);

} // namespace tarvel::io
