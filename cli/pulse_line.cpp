/*
 * Drives a line to the opposite of the level it is found at and back, as often as asked. Both
 * edges go through drive, which holds the write lock, where one is given, for that edge alone.
 */
#include "pulse_line.h"

#include "board_lines.h"
#include "board_write_lock.h"
#include "read_back.h"

namespace tarvel::io {

namespace {

void drive(const Driver& driver, std::uint32_t board, const Line& line, bool high,
           const WriteLock& lockForWrite) {
    const std::unique_ptr<BoardWriteLock> held = lockForWrite ? lockForWrite() : nullptr;
    writeLvttlLines(driver, board, {{line, high ? LineLevel::High : LineLevel::Low}});
}

} // namespace

PulseOutcome pulseLine(const Driver& driver, std::uint32_t board, const Line& line,
                       const PulseOptions& options, WatchClock& clock,
                       const LvttlDirectionQuery& direction, const WriteLock& lockForWrite) {
    using Time = std::chrono::steady_clock::time_point;
    clock.begin();
    const Time start = clock.now();
    const auto width = std::chrono::duration_cast<Time::duration>(options.width);
    const auto period =
        std::chrono::duration_cast<Time::duration>(options.period.value_or(2 * options.width));

    PulseOutcome outcome;
    outcome.foundHigh = lineValue(readLineRegisters(driver, board, {line}), line);
    for (std::uint64_t n = 0; n < options.count; ++n) {
        // Reckoned from start, so delays do not add up. With a width of 10 ms and no period, the
        // period is 20 ms and the pulse with n = 2 rises at 40 ms.
        const Time rises = start + static_cast<Time::rep>(n) * period;
        if (n > 0 && !clock.waitUntil(rises)) {
            outcome.stopped = true;
            break;
        }
        drive(driver, board, line, !outcome.foundHigh, lockForWrite);
        if (n == 0) {
            checkLinesRead(
                driver, board, {{line, outcome.foundHigh ? LineLevel::Low : LineLevel::High}},
                direction, [&] { drive(driver, board, line, outcome.foundHigh, lockForWrite); });
        }
        // A stop cuts this wait short, so the line is driven back before held is looked at. The
        // cut pulse is not counted.
        const bool held = clock.waitUntil(rises + width);
        drive(driver, board, line, outcome.foundHigh, lockForWrite);
        if (!held) {
            outcome.stopped = true;
            break;
        }
        ++outcome.pulses;
    }
    return outcome;
}

} // namespace tarvel::io
