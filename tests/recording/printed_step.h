// A step as GoogleTest's failures show it, for the tests that compare what was read.
#pragma once

#include "recording.h"

#include <ostream>

namespace tarvel::recording {

// Where GoogleTest looks for it, beside the type.
inline void PrintTo(const RecordedStep& step, std::ostream* out) {
    *out << step.at.count() << " ns:";
    for (const RecordedLevel& level : step.levels) {
        *out << ' ' << signalName(level.line) << '=' << level.high;
    }
}

} // namespace tarvel::recording
