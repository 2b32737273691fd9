// record: polls the board on the deadlines of a poll schedule and writes each change of the
// lines to a recording, once, with the time of the poll that saw it.
#pragma once

#include "driver.h"
#include "line_names.h"
#include "poll_schedule.h"
#include "recording_format.h"
#include "watch_clock.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace tarvel::io {

struct RecordSummary {
    PollSummary polls;
    std::uint64_t changes = 0;
    recording::RecordTime length{}; // the time of the recording's end
    friend bool operator==(const RecordSummary&, const RecordSummary&) = default;
};

// Records lines of board into out until length has passed since the first poll, or the clock
// says stop; either way the recording is whole, ending at the time it stopped. Throws
// RunFailure once out cannot be written.
RecordSummary recordLines(const Driver& driver, std::uint32_t board, const std::vector<Line>& lines,
                          Duration interval, std::optional<Duration> length, WatchClock& clock,
                          recording::RecordingFormat& format, std::ostream& out);

} // namespace tarvel::io
