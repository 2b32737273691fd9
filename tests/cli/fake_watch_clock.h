// A clock for watch that moves only while watch waits: each wait ends at its deadline, later
// by the delay a test gives that wait, and a test can have watch told to stop at any wait.
#pragma once

#include "watch_clock.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>

namespace tarvel::io {

class FakeWatchClock final : public WatchClock {
public:
    using Steady = std::chrono::steady_clock;

    static constexpr Steady::time_point Start{std::chrono::hours(1)};
    // The wall-clock time at Start.
    static constexpr std::chrono::system_clock::time_point WallStart =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} + std::chrono::hours(6) +
        std::chrono::minutes(14);

    void begin() override { ++begun; }
    Steady::time_point now() override { return now_; }
    std::chrono::system_clock::time_point wallNow() override { return WallStart + (now_ - Start); }
    bool waitUntil(Steady::time_point deadline) override {
        ++waits;
        if (stopAtWait == waits) {
            return false;
        }
        now_ = std::max(now_, deadline);
        if (const auto delay = delays.find(waits); delay != delays.end()) {
            now_ += delay->second;
        }
        return true;
    }

    // By the number of the wait, from 1: the wait before the second poll is wait 1.
    std::map<int, std::chrono::nanoseconds> delays;
    std::optional<int> stopAtWait;
    int waits = 0;
    int begun = 0;

private:
    Steady::time_point now_ = Start;
};

} // namespace tarvel::io
