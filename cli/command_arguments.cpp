/*
 * Turns the operands of a command into lines and line settings, or throws UsageError with the
 * words to show. Operands first pass through joinSplitLineNames, so the loops below see one
 * operand for each line name. An operand with "=" is then cut in two by assignment, and each half
 * is parsed by itself.
 */
#include "command_arguments.h"

#include "command_line.h"
#include "usage_error.h"

#include <algorithm>
#include <optional>

namespace tarvel::io {

std::vector<Line> namedLines(const std::vector<std::string>& operands) {
    std::vector<Line> lines;
    for (const std::string& operand : joinSplitLineNames(operands)) {
        const Line line = parseLine(operand);
        // Lines are compared after parsing, so two spellings of one line count as the same: "IN3
        // IN 3" gives a single entry.
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
            lines.push_back(line);
        }
    }
    return lines.empty() ? allLines() : lines;
}

std::pair<std::string_view, std::string_view>
assignment(std::string_view operand, std::string_view command, std::string_view form) {
    // Only the first "=" splits: "IN3=1=0" gives "IN3" and "1=0", and the value's parser has to
    // judge the rest. Both views point into operand's text, which must outlive them.
    const auto equals = operand.find('=');
    if (equals == std::string_view::npos) {
        throw UsageError(std::string(command) + " takes " + std::string(form) + ", not " +
                         quotedText(operand));
    }
    return {operand.substr(0, equals), operand.substr(equals + 1)};
}

void refuseIsolatedInput(const Line& line, std::string_view command) {
    if (line.kind != Line::Kind::Lvttl) {
        throw UsageError(lineName(line) + " is an isolated input, which cannot be driven: " +
                         std::string(command) + " drives the LVTTL lines, LVTTL 0 to LVTTL 3");
    }
}

std::vector<LineSetting> lineSettings(const std::vector<std::string>& operands, bool driven) {
    const char* command = driven ? "set" : "wait";
    const std::vector<std::string> words = joinSplitLineNames(operands);
    if (words.empty()) {
        throw UsageError(std::string(command) + " needs at least one LINE=1 or LINE=0, such as " +
                         (driven ? "LVTTL0=1" : "IN3=1"));
    }
    std::vector<LineSetting> settings;
    for (const std::string& operand : words) {
        const auto [name, value] = assignment(operand, command, "LINE=1 or LINE=0");
        const Line line = parseLine(name);
        if (driven) {
            refuseIsolatedInput(line, command);
        }
        const LineLevel level =
            parseLevel(value, "the level of " + lineName(line)) ? LineLevel::High : LineLevel::Low;
        // A repeated line is refused even when both levels agree, as in "IN3=1 IN3=1", where
        // namedLines would quietly drop the second.
        if (std::any_of(settings.begin(), settings.end(),
                        [&](const LineSetting& earlier) { return earlier.line == line; })) {
            throw UsageError(lineName(line) + " is given twice");
        }
        settings.push_back({line, level});
    }
    return settings;
}

} // namespace tarvel::io
