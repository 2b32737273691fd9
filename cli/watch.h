// watch: polls the board and reports each change of the watched lines, after each line's
// first value.
//
// Polls are due every interval from the first one. A poll that starts more than one interval
// after it was due ran late. The times due that a poll starts more than an interval after are
// not made up: each counts as a late poll, so that the count of polls is the count of times
// due, and polling goes on at the next time due that can still be polled on time.
#pragma once

#include "driver.h"
#include "io_command.h"
#include "watch_clock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace tarvel::io {

struct LineChange {
    Line line;
    bool value = false;
    std::chrono::nanoseconds elapsed{};         // since the first poll, at the poll that saw it
    std::chrono::system_clock::time_point time; // the wall-clock time of that poll
    friend bool operator==(const LineChange&, const LineChange&) = default;
};

struct WatchSummary {
    std::uint64_t polls = 0;
    std::uint64_t late = 0;
    friend bool operator==(const WatchSummary&, const WatchSummary&) = default;
};

// Watches lines of board until options.duration has passed since the first poll, until
// options.changes changes have been reported, or until the clock says stop. report gets the
// lines of each poll that has any: at the first, every line with its value; then the lines
// that changed, in the order of lines, each change once.
WatchSummary watchLines(const Driver& driver, std::uint32_t board, const std::vector<Line>& lines,
                        const WatchOptions& options, WatchClock& clock,
                        const std::function<void(const std::vector<LineChange>&)>& report);

} // namespace tarvel::io
