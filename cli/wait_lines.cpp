/*
 * Polls the lines of a set of conditions until one reading satisfies them all, or the schedule
 * ends by timeout or stop, and returns what the last reading showed.
 */
#include "wait_lines.h"

#include "board_lines.h"

#include <algorithm>

namespace tarvel::io {

WaitOutcome waitForLines(const Driver& driver, std::uint32_t board,
                         const std::vector<LineSetting>& conditions, Duration interval,
                         std::optional<Duration> timeout, WatchClock& clock) {
    const std::vector<Line> lines = linesOf(conditions);
    PollSchedule schedule(clock, interval, timeout, true);
    WaitOutcome outcome;
    while (schedule.next()) {
        outcome.last = readLineValues(driver, board, lines);
        // Compares by position, so lines, and with it the values read, must keep the order of
        // conditions. A single mismatch fails the poll; matches from different polls are never
        // added up.
        outcome.met = std::equal(conditions.begin(), conditions.end(), outcome.last.begin(),
                                 [](const LineSetting& condition, bool value) {
                                     return value == (condition.level == LineLevel::High);
                                 });
        // Leaves before the schedule is asked again, so a met wait does not sleep on to another
        // deadline.
        if (outcome.met) {
            break;
        }
    }
    // Taken after the loop, when the schedule knows why it ended; a timeout leaves both met and
    // stopped false.
    outcome.stopped = schedule.stopped();
    outcome.summary = schedule.summary();
    return outcome;
}

} // namespace tarvel::io
