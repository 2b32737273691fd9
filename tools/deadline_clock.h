// The time a tool keeps to absolute deadlines by, and its way of being told to stop: the
// system's steady clock and Ctrl-C in a program, a clock of their own in the tests, which then
// run at once and alike every time.
#pragma once

#include <chrono>

namespace tarvel {

class DeadlineClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    DeadlineClock() = default;
    DeadlineClock(const DeadlineClock&) = delete;
    DeadlineClock& operator=(const DeadlineClock&) = delete;
    virtual ~DeadlineClock() = default;

    // Called once, before the first deadline is reckoned.
    virtual void begin() = 0;
    virtual TimePoint now() = 0;
    // Returns true at deadline, at once for one gone by, or false as soon as the tool is to
    // stop.
    virtual bool waitUntil(TimePoint deadline) = 0;
};

// The system's steady clock. begin() takes over Ctrl-C (SIGINT and SIGTERM; on Windows the
// console's Ctrl-C and Ctrl-Break) once: a second one ends the program as it would have. On
// Windows it also asks for the system timer's finest resolution, without which a sleep lasts a
// whole tick of the default timer. Waits sleep in slices, so Ctrl-C ends a long one within a
// slice.
class SystemDeadlineClock final : public DeadlineClock {
public:
    void begin() override;
    TimePoint now() override;
    bool waitUntil(TimePoint deadline) override;
};

} // namespace tarvel
