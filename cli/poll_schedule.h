// The deadlines that watch, wait and record poll on.
//
// Polls are due every interval from the first one, on absolute deadlines, so that a slow poll
// does not shift the ones after it. A poll that starts more than one interval after it was due
// ran late. The times due that a poll starts more than an interval after are not made up: each
// counts as a late poll, so that the count of polls is the count of times due, and polling
// goes on at the next time due that can still be polled on time.
#pragma once

#include "duration.h"
#include "watch_clock.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace tarvel::io {

struct PollSummary {
    std::uint64_t polls = 0;
    std::uint64_t late = 0;
    friend bool operator==(const PollSummary&, const PollSummary&) = default;
};

inline constexpr Duration DefaultPollInterval{10'000};

// How often watch, wait and record poll, and for how long, if not until stopped.
struct PollTimes {
    Duration interval = DefaultPollInterval;
    std::optional<Duration> duration; // --for
    friend bool operator==(const PollTimes&, const PollTimes&) = default;
};

class PollSchedule {
public:
    using Time = std::chrono::steady_clock::time_point;

    // Begins the clock. With a length, the polls end there: the last is the one due before
    // it, or with pollAtEnd one more at the end itself, so that what holds at the end is seen.
    PollSchedule(WatchClock& clock, Duration interval, std::optional<Duration> length,
                 bool pollAtEnd = false);

    // Waits until the next poll is due and gives true; or gives false once the length has
    // passed, having waited for its end, or as soon as the clock says stop.
    bool next();

    Time start() const { return start_; }
    std::chrono::nanoseconds elapsed() const { return polledAt_ - start_; }
    // Why next() gave false: told to stop, rather than the length passed.
    bool stopped() const { return stopped_; }
    const PollSummary& summary() const { return summary_; }

private:
    bool pastTheEnd(Time due) const;

    WatchClock& clock_;
    std::chrono::nanoseconds interval_;
    Time start_;
    std::optional<Time> end_;
    bool pollAtEnd_;
    bool polledTheEnd_ = false;
    Time due_;
    Time polledAt_;
    bool stopped_ = false;
    PollSummary summary_;
};

} // namespace tarvel::io
