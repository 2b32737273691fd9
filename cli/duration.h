// Durations on the command line: a number with a unit, "500us", "10ms", "1.5s", "2m", or a bare
// number in the unit of that option.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace tarvel::io {

using Duration = std::chrono::microseconds;

struct DurationRule {
    std::string_view option; // for messages: "--interval"
    Duration bareUnit;       // what a number without a unit counts
    Duration min;
    Duration max;
};

// The duration text gives under rule. A number with a unit is decimal, with a fraction if
// need be; a bare one is judged as the tools judge every number (decimal or 0x hexadecimal).
// Throws UsageError in the tools' words: "--for must be a duration such as 500us, 10ms, 1.5s
// or 2m, not "x"", "--interval must be between 100us and 1m, not 0".
Duration parseDuration(std::string_view text, const DurationRule& rule);

// The shortest of "250us", "10ms", "1.5s", "2m" that says duration exactly.
std::string durationText(Duration duration);

} // namespace tarvel::io
