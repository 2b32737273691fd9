// tarvel-io wait LINE=1|0...: polls until every line reads its value at one poll, or until
// --timeout; its exit status tells which.
#pragma once

#include "board_lines.h"
#include "command_options.h"
#include "poll_schedule.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvel::io {

struct WaitRequest {
    std::optional<std::uint32_t> board; // as given; board 0 when not
    bool json = false;
    std::vector<LineSetting> conditions;
    PollTimes polling;
    std::optional<Duration> timeout;
    friend bool operator==(const WaitRequest&, const WaitRequest&) = default;
};

WaitRequest parseWait(const CommandLine& line);

// The status of a wait whose conditions did not hold by its timeout, or that Ctrl-C stopped
// first, having said what was last read.
inline constexpr int ExitNotMet = 3;

} // namespace tarvel::io
