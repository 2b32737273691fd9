// wait: polls the board on the deadlines of a poll schedule until every condition holds at one
// poll, or until the timeout.
#pragma once

#include "board_lines.h"
#include "driver.h"
#include "poll_schedule.h"
#include "watch_clock.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvel::io {

struct WaitOutcome {
    bool met = false;
    bool stopped = false;   // the clock said stop before the conditions were met
    std::vector<bool> last; // each condition's line as last read; empty before any poll
    PollSummary summary;
    friend bool operator==(const WaitOutcome&, const WaitOutcome&) = default;
};

// Polls every interval from the start. With a timeout, the last poll is at the timeout itself,
// so that a line that is there by then counts, and nothing waits past it but that poll; without
// one, until the conditions hold or the clock says stop.
WaitOutcome waitForLines(const Driver& driver, std::uint32_t board,
                         const std::vector<LineSetting>& conditions, Duration interval,
                         std::optional<Duration> timeout, WatchClock& clock);

} // namespace tarvel::io
