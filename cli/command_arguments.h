// The arguments that several commands of tarvel-io share, each declared once: --json, the
// polling options of watch, wait and record, and lines named as operands.
#pragma once

#include "board_lines.h"
#include "command_options.h"
#include "duration.h"
#include "poll_schedule.h"

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvel::io {

inline constexpr std::uint64_t MaxUint32 = std::numeric_limits<std::uint32_t>::max();
inline constexpr Duration LongestTime = std::chrono::seconds(MaxUint32);

inline constexpr DurationRule IntervalRule{"--interval", std::chrono::milliseconds(1),
                                           std::chrono::microseconds(100), std::chrono::minutes(1)};
inline constexpr DurationRule ForRule{"--for", std::chrono::seconds(1),
                                      std::chrono::milliseconds(1), LongestTime};

// --json: one JSON object a line, for every command.
template <class Fields> constexpr Option<Fields> jsonOption() {
    return {{"--json", OptionTakes::Nothing}, [](Fields& fields, std::string_view) {
                fields.json = true;
            }};
}

// --interval and --for, into the PollTimes that polling, a member of Fields, points to.
template <class Fields, auto polling> constexpr Option<Fields> intervalOption() {
    return {{IntervalRule.option, OptionTakes::Duration},
            [](Fields& fields, std::string_view text) {
                (fields.*polling).interval = parseDuration(text, IntervalRule);
            }};
}

template <class Fields, auto polling> constexpr Option<Fields> forOption() {
    return {{ForRule.option, OptionTakes::Duration}, [](Fields& fields, std::string_view text) {
                (fields.*polling).duration = parseDuration(text, ForRule);
            }};
}

// The lines operands name, a name typed in two words ("IN" "3") as one, each line once in the
// order first named; every line when none is named.
std::vector<Line> namedLines(const std::vector<std::string>& operands);

// "NAME=VALUE", split at the "=". Throws UsageError: "set takes LINE=1 or LINE=0, not "x"".
std::pair<std::string_view, std::string_view>
assignment(std::string_view operand, std::string_view command, std::string_view form);

// Throws UsageError for an isolated input, which command cannot drive.
void refuseIsolatedInput(const Line& line, std::string_view command);

// set's settings, driven, or wait's conditions, which may name any line: "LINE=1" or "LINE=0",
// each line once, a name typed in two words as one.
std::vector<LineSetting> lineSettings(const std::vector<std::string>& operands, bool driven);

} // namespace tarvel::io
