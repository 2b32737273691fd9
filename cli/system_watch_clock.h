// The program's watch clock: the system's steady and wall clocks, and Ctrl-C (SIGINT or
// SIGTERM; on Windows the console's Ctrl-C and Ctrl-Break) as the request to stop.
#pragma once

#include "watch_clock.h"

namespace tarvel::io {

class SystemWatchClock final : public WatchClock {
public:
    // Takes over Ctrl-C, once: a second one ends the program as usual, should a driver call
    // never return. On Windows, also asks for the system timer's finest resolution, without
    // which a sleep lasts a whole timer tick of about 16 ms.
    void begin() override;
    std::chrono::steady_clock::time_point now() override;
    std::chrono::system_clock::time_point wallNow() override;
    // Sleeps in slices, so that Ctrl-C ends a long interval within a slice.
    bool waitUntil(std::chrono::steady_clock::time_point deadline) override;
};

} // namespace tarvel::io
