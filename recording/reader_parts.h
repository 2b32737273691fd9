// What the two readers are built of: the naming of the board's lines among a file's names, the
// steps built in time order, the file's faults by line number, and times written as decimals.
// "Line" is a line of the board throughout; a line of the file's text is known by its number.
#pragma once

#include "recording.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::recording {

// The fault "NAME:LINE_NUMBER: REASON".
RecordingError faultAt(const std::string& name, std::size_t lineNumber, const std::string& reason);

// Tells the file's names apart: a line of the board, a name of the file's own to pass over
// (none), or a line that is not on the board, which is a fault.
class LineNames {
public:
    explicit LineNames(std::string name)
        : name_(std::move(name)) {}

    // The line that text names, declared on the file's line lineNumber; none for another name,
    // which is noted. Throws for a line that is not on the board, or one given a second time.
    std::optional<Line> declare(std::string_view text, std::size_t lineNumber);

    // Throws when no name was a line's. Gives the notes of what was passed over.
    std::vector<std::string> finish() const;

private:
    struct Declared {
        Line line;
        std::size_t lineNumber;
    };

    std::string name_;
    std::vector<Declared> declared_;
    std::vector<std::string> passedOver_;
};

// Steps in time order: a change at a time before the last is a fault.
class StepBuilder {
public:
    explicit StepBuilder(std::string name)
        : name_(std::move(name)) {}

    // The time of what follows, written as `as` on the file's line lineNumber.
    void advanceTo(std::chrono::nanoseconds time, std::string_view as, std::size_t lineNumber);
    void add(const Line& line, bool high);
    std::chrono::nanoseconds now() const { return now_; }

    // The steps, ending at the last time given.
    Recording finish(std::vector<std::string> notes) &&;

private:
    std::string name_;
    std::chrono::nanoseconds now_{};
    std::string nowAs_ = "0";
    std::vector<RecordedStep> steps_;
};

// "1.5" of unitNs nanoseconds, exactly, digits past a nanosecond dropped; none for text that
// is no plain decimal or too large.
std::optional<std::chrono::nanoseconds> decimalTime(std::string_view text, std::int64_t unitNs);

} // namespace tarvel::recording
