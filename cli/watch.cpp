/*
 * Turns repeated readings of the board into a list of changes for each poll. Every poll compares
 * the lines with the values kept from the poll before, filters the differences by edge, and hands
 * those that remain to report in one call. The loop ends when the schedule does, when wanted says
 * no, or when the limit of changes is reached.
 */
#include "watch.h"

#include "board_lines.h"

#include <optional>

namespace tarvel::io {

namespace {

bool reported(Edge edge, const WatchOptions& options) {
    switch (edge) {
    case Edge::Initial:
        return options.initial;
    case Edge::Rising:
        // Testing against the opposite filter lets Both through without a case of its own.
        return options.edges != EdgeFilter::Falling;
    case Edge::Falling:
        return options.edges != EdgeFilter::Rising;
    }
    return true;
}

} // namespace

std::string_view edgeName(Edge edge) {
    switch (edge) {
    case Edge::Initial:
        return "initial";
    case Edge::Rising:
        return "rising";
    case Edge::Falling:
        return "falling";
    }
    return "";
}

WatchSummary watchLines(const Driver& driver, std::uint32_t board, const std::vector<Line>& lines,
                        const WatchOptions& options, WatchClock& clock,
                        const std::function<void(const std::vector<LineChange>&)>& report,
                        const std::function<bool()>& wanted) {
    PollSchedule schedule(clock, options.interval, options.duration);
    // A countdown that must start at 1 or more, as --changes ensures, because it is decremented
    // before it is compared with zero.
    std::optional<std::uint64_t> changesLeft = options.changes;
    std::vector<bool> values;
    // wanted is asked first, so that once it says no the schedule is not asked for another poll.
    while (wanted() && schedule.next()) {
        const LineRegisters registers = readLineRegisters(driver, board, lines);
        const bool first = values.empty();
        std::vector<LineChange> changes;
        // Read at most once a poll, at the first change to report, so that all changes of one poll
        // carry the same time.
        std::optional<std::chrono::system_clock::time_point> wallTime;
        bool enough = false;
        // Reaching the limit also cuts the poll short: with one change left and two lines changed,
        // only the earlier in lines is reported.
        for (std::size_t i = 0; i < lines.size() && !enough; ++i) {
            const bool value = lineValue(registers, lines[i]);
            Edge edge = Edge::Initial;
            if (first) {
                values.push_back(value);
            } else if (value == values[i]) {
                continue;
            } else {
                edge = value ? Edge::Rising : Edge::Falling;
            }
            // Stored before the filter is applied, so that edges left out still count as the
            // line's last value. With rising edges only, a line going 0, 1, 0, 1 reports two
            // rises; if the fall were not stored, the second 1 would equal the stored 1 and be
            // missed.
            values[i] = value;
            if (!reported(edge, options)) {
                continue;
            }
            if (!wallTime) {
                wallTime = clock.wallNow();
            }
            changes.push_back({lines[i], value, schedule.elapsed(), *wallTime, edge});
            // First values do not use up the limit, so with --changes 1 the watch still prints
            // them and then waits for a real change.
            if (edge != Edge::Initial && changesLeft && --*changesLeft == 0) {
                enough = true;
            }
        }
        if (!changes.empty()) {
            report(changes);
        }
        if (enough) {
            break;
        }
    }
    return schedule.summary();
}

} // namespace tarvel::io
