// watch: polls the board on the deadlines of a poll schedule and reports each change of the
// watched lines, after each line's first value.
#pragma once

#include "driver.h"
#include "line_names.h"
#include "poll_schedule.h"
#include "watch_clock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::io {

// Which changes watch reports.
enum class EdgeFilter { Both, Rising, Falling };

struct WatchOptions : PollTimes {
    // --changes; with --for, whichever comes first ends it
    std::optional<std::uint64_t> changes;
    EdgeFilter edges = EdgeFilter::Both;
    bool initial = true;               // each line's first value reported
    std::optional<std::string> format; // --format, checked
    friend bool operator==(const WatchOptions&, const WatchOptions&) = default;
};

// How a line came to its value: its first value, or a change up or down.
enum class Edge { Initial, Rising, Falling };

// "initial", "rising", "falling".
std::string_view edgeName(Edge edge);

struct LineChange {
    Line line;
    bool value = false;
    std::chrono::nanoseconds elapsed{};         // since the first poll, at the poll that saw it
    std::chrono::system_clock::time_point time; // the wall-clock time of that poll
    Edge edge = Edge::Initial;
    friend bool operator==(const LineChange&, const LineChange&) = default;
};

using WatchSummary = PollSummary;

// Watches lines of board until options.duration has passed since the first poll, until
// options.changes changes have been reported, whichever comes first, or until the clock says
// stop or wanted() says no more is wanted (asked before each poll, so that output that is gone
// ends the watch within an interval). report gets the lines of each poll that has any: at the
// first, every line with its value unless options.initial is off; then the changes of the
// edges options.edges asks for, in the order of lines, each change once.
WatchSummary watchLines(
    const Driver& driver, std::uint32_t board, const std::vector<Line>& lines,
    const WatchOptions& options, WatchClock& clock,
    const std::function<void(const std::vector<LineChange>&)>& report,
    const std::function<bool()>& wanted = [] { return true; });

} // namespace tarvel::io
