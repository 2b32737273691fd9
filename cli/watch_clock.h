// The time that watch, wait, record and pulse keep to, and their way of being told to stop:
// the tools' deadline clock, with the wall-clock time that watch and record put in what they
// write.
#pragma once

#include "deadline_clock.h"

#include <chrono>

namespace tarvel::io {

class WatchClock : public DeadlineClock {
public:
    // The wall-clock time, for the records that carry it.
    virtual std::chrono::system_clock::time_point wallNow() = 0;
};

} // namespace tarvel::io
