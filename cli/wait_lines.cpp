#include "wait_lines.h"

#include "board_lines.h"

#include <algorithm>

namespace tarvel::io {

WaitOutcome waitForLines(const Driver& driver, std::uint32_t board,
                         const std::vector<LineSetting>& conditions, Duration interval,
                         std::optional<Duration> timeout, WatchClock& clock) {
    std::vector<Line> lines;
    std::transform(conditions.begin(), conditions.end(), std::back_inserter(lines),
                   [](const LineSetting& condition) { return condition.line; });
    PollSchedule schedule(clock, interval, timeout, true);
    WaitOutcome outcome;
    while (schedule.next()) {
        const PanelState registers = readLineRegisters(driver, board, lines);
        outcome.last.clear();
        for (const Line& line : lines) {
            outcome.last.push_back(lineValue(registers, line));
        }
        outcome.met = std::equal(conditions.begin(), conditions.end(), outcome.last.begin(),
                                 [](const LineSetting& condition, bool value) {
                                     return value == (condition.level == LineLevel::High);
                                 });
        if (outcome.met) {
            break;
        }
    }
    outcome.stopped = schedule.stopped();
    outcome.summary = schedule.summary();
    return outcome;
}

} // namespace tarvel::io
