/*
 * Plays a recording against a clock: it waits for each step's deadline, hands the step to drive
 * and counts it, then waits for the recording's end. A wait that returns false ends the play at
 * once, with played still false and the counts so far.
 */
#include "player.h"

namespace tarvel::zeltix_sim {

PlayResult playRecording(const recording::Recording& recording, const PlayOptions& options,
                         DeadlineClock& clock,
                         const std::function<void(const recording::RecordedStep&)>& drive) {
    // Recorded time divided by the speed: at speed 2, a step at 3 s is due 1.5 s after start.
    const auto scaled = [&](std::chrono::nanoseconds at) {
        return std::chrono::duration_cast<DeadlineClock::TimePoint::duration>(
            std::chrono::duration<double, std::nano>(static_cast<double>(at.count()) /
                                                     options.speed));
    };
    PlayResult result;
    clock.begin();
    DeadlineClock::TimePoint start = clock.now();
    do {
        for (const recording::RecordedStep& step : recording.steps) {
            const DeadlineClock::TimePoint due = start + scaled(step.at);
            if (!clock.waitUntil(due)) {
                return result;
            }
            if (clock.now() - due > LateBy) {
                ++result.late;
            }
            drive(step);
            ++result.steps;
            result.reached = step.at;
        }
        if (!clock.waitUntil(start + scaled(recording.end))) {
            return result;
        }
        result.reached = recording.end;
        // The next pass starts from the planned end, not from now, so lateness does not add up
        // over passes.
        start += scaled(recording.end);
    } while (options.loop);
    result.played = true;
    return result;
}

} // namespace tarvel::zeltix_sim
