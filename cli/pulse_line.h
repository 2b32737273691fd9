// pulse: drives an LVTTL line away from the level it is found at for a width, count times, one
// pulse a period, each edge on an absolute deadline from the start, so that a slow write does
// not shift the edges after it; and leaves the line at the level it was found at.
#pragma once

#include "board_write_lock.h"
#include "driver.h"
#include "duration.h"
#include "line_names.h"
#include "read_back.h"
#include "watch_clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tarvel::io {

struct PulseOptions {
    Duration width{};
    std::uint64_t count = 1;
    std::optional<Duration> period; // twice the width when not given
    friend bool operator==(const PulseOptions&, const PulseOptions&) = default;
};

struct PulseOutcome {
    bool foundHigh = false;
    std::uint64_t pulses = 0; // pulses driven whole, back at the level found
    bool stopped = false;     // the clock said stop first; the line is back all the same
    friend bool operator==(const PulseOutcome&, const PulseOutcome&) = default;
};

// Taken around each edge, where given, rather than for the whole pulse, so that another
// tarvel-io can change the other lines between edges.
using WriteLock = std::function<std::unique_ptr<BoardWriteLock>()>;

// Each edge is one read and one write of the LVTTL data register, the line's bit changed and
// every other bit written back as read. After the first edge the register is read once more:
// a line that does not read what was driven throws RunFailure, saying why (direction, the
// direction last written where the driver tells it, makes the fix exact), with the line put
// back first.
PulseOutcome pulseLine(const Driver& driver, std::uint32_t board, const Line& line,
                       const PulseOptions& options, WatchClock& clock,
                       const LvttlDirectionQuery& direction, const WriteLock& lockForWrite);

} // namespace tarvel::io
