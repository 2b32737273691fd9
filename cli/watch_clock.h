// The time that watch polls by, and its way of being told to stop: the system's clocks and
// Ctrl-C in the program, a clock of their own in the tests.
#pragma once

#include <chrono>

namespace tarvel::io {

class WatchClock {
public:
    WatchClock() = default;
    WatchClock(const WatchClock&) = delete;
    WatchClock& operator=(const WatchClock&) = delete;
    virtual ~WatchClock() = default;

    // Called once, as watching begins.
    virtual void begin() = 0;
    virtual std::chrono::steady_clock::time_point now() = 0;
    // The wall-clock time, for the records that carry it.
    virtual std::chrono::system_clock::time_point wallNow() = 0;
    // Returns at deadline, or false as soon as watching is to stop.
    virtual bool waitUntil(std::chrono::steady_clock::time_point deadline) = 0;
};

} // namespace tarvel::io
