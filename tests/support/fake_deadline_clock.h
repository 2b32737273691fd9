// A clock of the test's own: every wait returns at once with the clock at its deadline, so a
// play of minutes runs in no time and alike every run; it can be told to stop at a time, as
// Ctrl-C would, and to run each wait late.
#pragma once

#include "deadline_clock.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tarvel::testing {

class FakeDeadlineClock final : public DeadlineClock {
public:
    void begin() override { ++begun; }
    TimePoint now() override { return now_; }
    bool waitUntil(TimePoint deadline) override {
        waits.push_back(deadline - start());
        if (stopAt && deadline > start() + *stopAt) {
            now_ = std::max(now_, start() + *stopAt);
            return false;
        }
        now_ = std::max(now_, deadline) + lateness;
        return true;
    }

    TimePoint start() const { return TimePoint{} + std::chrono::hours(1); }

    std::optional<std::chrono::nanoseconds> stopAt; // Ctrl-C at this time after the start
    std::chrono::nanoseconds lateness{};            // every wait returns this much late
    std::vector<std::chrono::nanoseconds> waits;    // each deadline, after the start
    int begun = 0;

private:
    TimePoint now_ = start();
};

} // namespace tarvel::testing
