#include "poll_schedule.h"

namespace tarvel::io {

PollSchedule::PollSchedule(WatchClock& clock, Duration interval, std::optional<Duration> length,
                           bool pollAtEnd)
    : clock_(clock)
    , interval_(interval)
    , pollAtEnd_(pollAtEnd) {
    clock_.begin();
    start_ = clock_.now();
    due_ = start_;
    polledAt_ = start_;
    if (length) {
        end_ = start_ + *length;
    }
}

bool PollSchedule::pastTheEnd(Time due) const {
    return end_ && due >= *end_;
}

bool PollSchedule::next() {
    if (stopped_) {
        return false;
    }
    if (summary_.polls > 0) {
        // Times due that the last poll has already passed by more than an interval could
        // only be polled late, and in a burst that reads the same values again: they are
        // passed over and counted late. One passed by less is polled at once, still on time.
        for (due_ += interval_; polledAt_ - due_ > interval_ && !pastTheEnd(due_);
             due_ += interval_) {
            ++summary_.polls;
            ++summary_.late;
        }
    }
    if (pastTheEnd(due_)) {
        if (!pollAtEnd_ || polledTheEnd_) {
            stopped_ = !clock_.waitUntil(*end_);
            return false;
        }
        due_ = *end_;
        polledTheEnd_ = true;
    }
    if (summary_.polls > 0 && !clock_.waitUntil(due_)) {
        stopped_ = true;
        return false;
    }
    polledAt_ = clock_.now();
    ++summary_.polls;
    if (polledAt_ - due_ > interval_) {
        ++summary_.late;
    }
    return true;
}

} // namespace tarvel::io
