/*
 * Lists lines with their connector pins, group, value and direction, as text columns or as one
 * JSON object a line. listLines gathers everything from the board into plain entries, and
 * formatLineListing turns those into text without touching the driver. Pin numbers come from
 * pinsOf, which both the entries and the captions use, so the two agree.
 */
#include "line_listing.h"

#include "board_lines.h"

#include <algorithm>

namespace tarvel::io {

namespace {

// Indexed by the LVTTL line's number, which must be 0 to 3.
constexpr int LvttlPins[] = {10, 11, 28, 29};

std::vector<int> pinsOf(const Line& line) {
    if (line.kind == Line::Kind::Lvttl) {
        return {LvttlPins[line.number]};
    }
    const int n = line.number;
    // Each isolated input has two pins, and the numbers run downwards. Input 0 is on 8 and 27,
    // input 7 on 1 and 20, input 8 on 19 and 37, input 15 on 12 and 30. That leaves 10, 11, 28 and
    // 29 to the LVTTL lines.
    return n < 8 ? std::vector<int>{8 - n, 27 - n} : std::vector<int>{27 - n, 45 - n};
}

std::string padded(std::string text, std::size_t width) {
    // The larger of the two sizes is used, so a text wider than its column is kept whole, not cut.
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

} // namespace

std::string lineCaption(const Line& line) {
    const std::vector<int> pins = pinsOf(line);
    if (line.kind == Line::Kind::Lvttl) {
        return lineName(line) + " / Pin " + std::to_string(pins.front());
    }
    return lineName(line) + " [pins " + std::to_string(pins[0]) + " & " + std::to_string(pins[1]) +
           "]";
}

std::vector<LineEntry> listLines(const Driver& driver, std::uint32_t board,
                                 const std::vector<Line>& lines,
                                 const LvttlDirectionQuery& direction) {
    // Read once, ahead of the loop, so the entries all take their values from the same set of
    // registers.
    const LineRegisters registers = readLineRegisters(driver, board, lines);
    const bool anyLvttl = std::any_of(lines.begin(), lines.end(), [](const Line& line) {
        return line.kind == Line::Kind::Lvttl;
    });
    // Asked only when an LVTTL line is listed, since isolated inputs are "in" whatever the answer.
    // No answer makes the LVTTL lines "unknown" and does not fail the listing.
    const std::optional<std::uint8_t> written = anyLvttl ? direction(board) : std::nullopt;
    std::vector<LineEntry> entries;
    for (const Line& line : lines) {
        LineEntry entry{line, pinsOf(line), std::nullopt, lineValue(registers, line), "in"};
        if (line.kind == Line::Kind::Lvttl) {
            const int group = lvttlGroupOfLine(line.number);
            entry.group = group;
            entry.direction =
                !written ? "unknown" : (lvttlGroupIsOutput(*written, group) ? "out" : "in");
        }
        entries.push_back(entry);
    }
    return entries;
}

std::string formatLineListing(const std::vector<LineEntry>& entries, OutputStyle style) {
    std::string text;
    for (const LineEntry& entry : entries) {
        if (style == OutputStyle::Json) {
            text += "{\"line\":" + jsonString(lineName(entry.line));
            text += ",\"caption\":" + jsonString(lineCaption(entry.line));
            text += ",\"pins\":[";
            for (std::size_t i = 0; i < entry.pins.size(); ++i) {
                if (i > 0) {
                    text += ',';
                }
                text += std::to_string(entry.pins[i]);
            }
            text += "],\"group\":";
            // An isolated input has no group, which is null here and "isolated" in the text form.
            text += entry.group ? std::to_string(*entry.group) : std::string("null");
            text += entry.value ? ",\"value\":1" : ",\"value\":0";
            text += ",\"direction\":" + jsonString(entry.direction) + "}\n";
        } else {
            text += padded(lineCaption(entry.line), 21);
            text += padded(entry.group ? "group " + std::to_string(*entry.group) : "isolated", 10);
            text += entry.value ? "1  " : "0  ";
            text += entry.direction + "\n";
        }
    }
    return text;
}

} // namespace tarvel::io
