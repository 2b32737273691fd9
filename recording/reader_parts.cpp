/*
 * Holds the checks and the bookkeeping behind a recording's reader. Each name goes through
 * LineNames, which keeps the board's lines and remembers the others for a note. Each time goes to
 * StepBuilder::advanceTo before the levels that belong to it are added. Both classes keep their
 * state for one file and are finished once, after its last line; faults leave as a RecordingError.
 */
#include "reader_parts.h"

#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace tarvel::recording {

namespace {

constexpr std::size_t NamesListed = 8;

} // namespace

RecordingError faultAt(const std::string& name, std::size_t lineNumber, const std::string& reason) {
    RecordingError fault(name + ":" + std::to_string(lineNumber) + ": " + reason);
    return fault;
}

std::optional<Line> LineNames::declare(std::string_view text, std::size_t lineNumber) {
    std::string error;
    const std::optional<Line> line = lineArgument(text, error);
    if (!line) {
        // A name with the form of a line, such as IN_16, is a fault; only names of another form
        // are passed over.
        if (hasLineForm(text)) {
            throw faultAt(name_, lineNumber, error);
        }
        passedOver_.emplace_back(text);
        return std::nullopt;
    }
    // Compares the parsed lines and not their spelling, so IN_3 and in3 count as the same one.
    const auto earlier = std::find_if(declared_.begin(), declared_.end(),
                                      [&](const Declared& known) { return known.line == *line; });
    if (earlier != declared_.end()) {
        throw faultAt(name_, lineNumber,
                      lineName(*line) + " is given a second time, as " + quotedText(text) +
                          "; the first was at line " + std::to_string(earlier->lineNumber));
    }
    declared_.push_back({*line, lineNumber});
    return line;
}

std::vector<std::string> LineNames::finish() const {
    if (declared_.empty()) {
        throw RecordingError(name_ +
                             ": it names none of the board's lines, IN_0 to IN_15 and LVTTL_0 "
                             "to LVTTL_3");
    }
    std::vector<std::string> notes;
    if (!passedOver_.empty()) {
        std::string note = name_ + ": passing over " + std::to_string(passedOver_.size()) +
                           (passedOver_.size() == 1 ? " name" : " names") +
                           " of no line of the board: ";
        for (std::size_t i = 0; i < std::min(passedOver_.size(), NamesListed); ++i) {
            note += (i > 0 ? ", " : "") + passedOver_[i];
        }
        // With ten names passed over, eight are listed, followed by "and 2 more".
        if (passedOver_.size() > NamesListed) {
            note += " and " + std::to_string(passedOver_.size() - NamesListed) + " more";
        }
        notes.push_back(note);
    }
    return notes;
}

void StepBuilder::advanceTo(std::chrono::nanoseconds time, std::string_view as,
                            std::size_t lineNumber) {
    // An equal time is accepted, and its levels join the step already there.
    if (time < now_) {
        throw faultAt(name_, lineNumber,
                      "the time goes back, to " + std::string(as) + " after " + nowAs_);
    }
    now_ = time;
    nowAs_ = as;
}

void StepBuilder::add(const Line& line, bool high) {
    // A step is opened only when a level arrives, so times without a change leave none and no two
    // steps share a time.
    if (steps_.empty() || steps_.back().at != now_) {
        steps_.push_back({now_, {}});
    }
    steps_.back().levels.push_back({line, high});
}

Recording StepBuilder::finish(std::vector<std::string> notes) && {
    return {std::move(steps_), now_, std::move(notes)};
}

std::optional<std::chrono::nanoseconds> decimalTime(std::string_view text, std::int64_t unitNs) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    // At least one digit is needed: ".5" and "5." pass, "." does not. Signs, exponents and a
    // second point fail the digit test.
    if (whole.size() + fraction.size() == 0 || !digits(whole) || !digits(fraction)) {
        return std::nullopt;
    }
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    std::int64_t ns = 0;
    for (const char c : whole) {
        const std::int64_t digit = c - '0';
        // Tested before multiplying, since signed overflow is undefined. In seconds Max / unitNs
        // is 9223372036, so that whole number passes and 9223372037 is refused.
        if (ns > (Max / unitNs - digit) / 10) {
            return std::nullopt;
        }
        ns = ns * 10 + digit;
    }
    ns *= unitNs;
    // The units are powers of ten, so each digit of the fraction is a whole number of
    // nanoseconds until the unit runs out.
    std::int64_t unit = unitNs;
    // With a unit of 1000, ".1234" adds 100, 20 and 3; then unit is 0 and further digits add
    // nothing.
    for (const char c : fraction) {
        unit /= 10;
        ns += (c - '0') * unit;
    }
    return std::chrono::nanoseconds(ns);
}

} // namespace tarvel::recording
