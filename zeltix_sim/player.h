// Plays a recording back in real time: each step driven at its own time after the start, on
// absolute deadlines, so that a step held up (by the state file's lock, a busy machine) does
// not put off the ones after it; then waits to the recording's end.
#pragma once

#include "deadline_clock.h"
#include "recording.h"

#include <chrono>
#include <cstddef>
#include <functional>

namespace tarvel::zeltix_sim {

struct PlayOptions {
    double speed = 1.0; // 2 plays twice as fast
    bool loop = false;  // from the start again at each end, until stopped
};

struct PlayResult {
    bool played = false;                // to the end; false when the clock was told to stop
    std::size_t steps = 0;              // driven
    std::size_t late = 0;               // of them, driven more than LateBy after their time
    std::chrono::nanoseconds reached{}; // of the recording's time, when it ended
};

inline constexpr std::chrono::milliseconds LateBy{1};

// drive applies one step to the board. With options.loop, a recording that lasts no time
// would play without end and without a pause: the caller refuses it.
PlayResult playRecording(const recording::Recording& recording, const PlayOptions& options,
                         DeadlineClock& clock,
                         const std::function<void(const recording::RecordedStep&)>& drive);

} // namespace tarvel::zeltix_sim
