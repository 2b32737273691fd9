// lines: one entry a line, as gpioinfo gives them: its name and pins as the panel's captions
// give them, its group, its level, and its direction, where the driver can tell it.
#pragma once

#include "driver.h"
#include "output_format.h"
#include "read_back.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::io {

struct LineEntry {
    Line line;
    std::vector<int> pins;    // as the caption names them
    std::optional<int> group; // the LVTTL group; none for an isolated input
    bool value = false;
    // "in" for an isolated input, always one; for an LVTTL line "in" or "out" as last written,
    // where the driver tells it, or "unknown".
    std::string direction;
    friend bool operator==(const LineEntry&, const LineEntry&) = default;
};

// "IN 0 [pins 8 & 27]", "LVTTL 0 / Pin 10": the caption of the line in the panel.
std::string lineCaption(const Line& line);

// The registers of the lines read once each, and the direction asked once, only for LVTTL lines.
std::vector<LineEntry> listLines(const Driver& driver, std::uint32_t board,
                                 const std::vector<Line>& lines,
                                 const LvttlDirectionQuery& direction);

// "IN 0 [pins 8 & 27]  isolated  0  in", in columns; in JSON an object a line:
// {"line":"IN 0","caption":"IN 0 [pins 8 & 27]","pins":[8,27],"group":null,"value":0,
// "direction":"in"}.
std::string formatLineListing(const std::vector<LineEntry>& entries, OutputStyle style);

} // namespace tarvel::io
