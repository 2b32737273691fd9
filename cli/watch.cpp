#include "watch.h"

#include "board_lines.h"

#include <optional>

namespace tarvel::io {

WatchSummary watchLines(const Driver& driver, std::uint32_t board, const std::vector<Line>& lines,
                        const WatchOptions& options, WatchClock& clock,
                        const std::function<void(const std::vector<LineChange>&)>& report) {
    using Time = std::chrono::steady_clock::time_point;
    const auto interval = std::chrono::duration_cast<Time::duration>(options.interval);
    clock.begin();
    const Time start = clock.now();
    std::optional<Time> end;
    if (options.duration) {
        end = start + *options.duration;
    }
    std::optional<std::uint64_t> changesLeft = options.changes;

    WatchSummary summary;
    std::vector<bool> values;
    Time due = start;
    for (;;) {
        if (end && due >= *end) {
            clock.waitUntil(*end);
            break;
        }
        if (summary.polls > 0 && !clock.waitUntil(due)) {
            break;
        }
        const Time polledAt = clock.now();
        ++summary.polls;
        if (polledAt - due > interval) {
            ++summary.late;
        }
        const PanelState registers = readLineRegisters(driver, board, lines);

        const bool first = values.empty();
        std::vector<LineChange> changes;
        std::optional<std::chrono::system_clock::time_point> wallTime;
        bool enough = false;
        for (std::size_t i = 0; i < lines.size() && !enough; ++i) {
            const bool value = lineValue(registers, lines[i]);
            if (first) {
                values.push_back(value);
            } else if (value == values[i]) {
                continue;
            }
            values[i] = value;
            if (!wallTime) {
                wallTime = clock.wallNow();
            }
            changes.push_back({lines[i], value, polledAt - start, *wallTime});
            if (!first && changesLeft && --*changesLeft == 0) {
                enough = true;
            }
        }
        if (!changes.empty()) {
            report(changes);
        }
        if (enough) {
            break;
        }

        // Times due that this poll has already passed by more than an interval could only be
        // polled late, and in a burst that reads the same values again: they are passed over
        // and counted late. One passed by less is polled at once, still on time.
        for (due += interval; polledAt - due > interval && (!end || due < *end); due += interval) {
            ++summary.polls;
            ++summary.late;
        }
    }
    return summary;
}

} // namespace tarvel::io
