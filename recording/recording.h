// The reader: a recording of the board's lines, read whole from a Value Change Dump (.vcd) or a
// CSV file (.csv) before anything is driven, so that a file with a fault anywhere changes
// nothing (vcd_reader.cpp, csv_reader.cpp). It reads what the writer (recording_format.h)
// writes, in the names and units of file_formats.h, and what other programs write.
//
// VCD, as IEEE 1364 describes it: the variables that name a line (by the tools' grammar:
// IN_3, IN3, in3, LVTTL_0, in any scope) are read, of width 1, with scalar changes 0 and 1 or
// vector changes b0 and b1; $timescale is 1, 10 or 100 of s, ms, us, ns, ps or fs, with or
// without a blank (1 ns when the file has none, as a note says); times never go back; the
// last time given is where the recording ends. Every other variable, of any width or type, is
// passed over with a note, as are scopes: a line is one line in whatever scope. x and z, an
// unknown or undriven level, are refused for a line: the board drives 0 or 1 and nothing else,
// except inside $dumpoff, where they stand for no change.
//
// CSV: a header whose first column is the time, "time" in seconds or "time_s", "time_ms",
// "time_us" or "time_ns", and whose other columns name lines as above (others are passed over
// with a note); then a row of the lines' levels for each time, 1 or 0 (on, off, high and low
// too), times never going back. The first row gives every level, each later one a change where
// it differs; the last row's time is where the recording ends.
//
// A line that looks like one of the board's but is not (IN_16), a line given twice, and a file
// without any line are refused as faults of the file, with the number of the file's line.
#pragma once

#include "line_grammar.h"

#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvel::recording {

struct RecordedLevel {
    Line line;
    bool high = false;
    friend bool operator==(const RecordedLevel&, const RecordedLevel&) = default;
};

// The levels that change at one time, in the order the file gives them.
struct RecordedStep {
    std::chrono::nanoseconds at{};
    std::vector<RecordedLevel> levels;
    friend bool operator==(const RecordedStep&, const RecordedStep&) = default;
};

struct Recording {
    std::vector<RecordedStep> steps; // at distinct times, in order
    std::chrono::nanoseconds end{};  // the last time the file gives, at or after every step
    std::vector<std::string> notes;  // what was passed over, for the user
};

// A fault of the file: what() is "NAME:LINE_NUMBER: REASON", or "NAME: REASON" for the whole
// file.
class RecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// name is the file's, as messages give it.
Recording parseVcd(std::istream& in, const std::string& name);
Recording parseCsv(std::istream& in, const std::string& name);

// Whether path names a file of a kind read here, by its ending, .vcd or .csv in any case.
bool isRecordingName(const std::filesystem::path& path);

// Reads the file at path by its ending. Throws RecordingError, also when it cannot be read.
Recording readRecording(const std::filesystem::path& path);

} // namespace tarvel::recording
