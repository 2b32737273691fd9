// The program's watch clock: the tools' system deadline clock (the steady clock, and Ctrl-C as
// the request to stop), and the system's wall clock.
#pragma once

#include "watch_clock.h"

namespace tarvel::io {

class SystemWatchClock final : public WatchClock {
public:
    void begin() override { clock_.begin(); }
    TimePoint now() override { return clock_.now(); }
    std::chrono::system_clock::time_point wallNow() override {
        return std::chrono::system_clock::now();
    }
    bool waitUntil(TimePoint deadline) override { return clock_.waitUntil(deadline); }

private:
    SystemDeadlineClock clock_;
};

} // namespace tarvel::io
