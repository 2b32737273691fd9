/*
 * Polls a set of lines on a schedule and hands a recording format the starting values, then each
 * poll in which something changed, then the end. The schedule sets the pace and decides when to
 * finish; this code compares each reading with the last one kept and stamps changes with time
 * since the start. The stream is checked after every write, so a full disk ends the run instead of
 * going unnoticed.
 */
#include "record_lines.h"

#include "board_lines.h"
#include "usage_error.h"

#include <algorithm>

namespace tarvel::io {

namespace {

void checkWritten(const std::ostream& out) {
    if (!out) {
        throw RunFailure("cannot write the recording");
    }
}

} // namespace

RecordSummary recordLines(const Driver& driver, std::uint32_t board, const std::vector<Line>& lines,
                          Duration interval, std::optional<Duration> length, WatchClock& clock,
                          recording::RecordingFormat& format, std::ostream& out) {
    PollSchedule schedule(clock, interval, length);
    RecordSummary summary;
    std::vector<bool> values;
    std::vector<bool> changed(lines.size());
    recording::RecordTime last{0};
    while (schedule.next()) {
        const std::vector<bool> now = readLineValues(driver, board, lines);
        // Polls follow one another on the steady clock; the microsecond they fall in never
        // goes back, even for two polls within one.
        last = std::max(last, std::chrono::floor<recording::RecordTime>(schedule.elapsed()));
        // Empty values mark that no poll has been made yet, so lines must hold at least one entry.
        // The first reading is the baseline and counts as no change.
        if (values.empty()) {
            values = now;
            format.begin(out, lines, values, clock.wallNow());
            checkWritten(out);
            continue;
        }
        bool any = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            changed[i] = now[i] != values[i];
            any = any || changed[i];
            // Counts lines, not polls: two lines changing in one poll add 2.
            summary.changes += changed[i] ? 1 : 0;
        }
        if (any) {
            values = now;
            format.change(out, last, values, changed);
            checkWritten(out);
        }
    }
    summary.polls = schedule.summary();
    // A length of zero ends the schedule before its first poll; nothing was begun then, so nothing
    // is closed.
    if (!values.empty()) {
        const recording::RecordTime ended =
            schedule.stopped() || !length
                ? std::chrono::floor<recording::RecordTime>(clock.now() - schedule.start())
                : std::chrono::floor<recording::RecordTime>(*length);
        // The last poll may start late: with a length of 1 s, one due at 0.99 s but made at 1.004
        // s sets the end to 1.004 s, so no change lies after it.
        summary.length = std::max(last, ended);
        format.end(out, summary.length, values);
        // Flushed before the check, as a write error may show only once buffered data goes out.
        out.flush();
        checkWritten(out);
    }
    return summary;
}

} // namespace tarvel::io
