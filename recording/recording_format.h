// The writer: what record writes, a Value Change Dump (IEEE 1364), which signal viewers open,
// or CSV for a spreadsheet (vcd_writer.cpp, csv_writer.cpp). Each line is a one-bit signal
// named without a blank ("IN_3"), times count in RecordTime ticks, microseconds, from the
// recording's first poll, and only the polls that saw a change are written. The names and
// units are those of file_formats.h, which the readers take too.
//
// VCD: a header with the date, the version, a timescale of 1 us and one $var a line in the
// scope "tarvel"; the first values in $dumpvars at #0; then for each poll with a change its
// time in microseconds and the lines that changed; and last the time the recording ended.
//
// CSV: the header "time,IN_3,...", then a row of every value at 0 and at each poll with a
// change, and a last row at the time the recording ended, with the values then; times in
// seconds to the microsecond.
#pragma once

#include "file_formats.h"
#include "line_grammar.h"

#include <chrono>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

namespace tarvel::recording {

class RecordingFormat {
public:
    RecordingFormat() = default;
    RecordingFormat(const RecordingFormat&) = delete;
    RecordingFormat& operator=(const RecordingFormat&) = delete;
    virtual ~RecordingFormat() = default;

    // The header and the first values, at time 0.
    virtual void begin(std::ostream& out, const std::vector<Line>& lines,
                       const std::vector<bool>& values,
                       std::chrono::system_clock::time_point wallStart) = 0;
    // A poll that saw a change: every value, and which of them changed.
    virtual void change(std::ostream& out, RecordTime time, const std::vector<bool>& values,
                        const std::vector<bool>& changed) = 0;
    // The end of the recording, no earlier than the last change.
    virtual void end(std::ostream& out, RecordTime time, const std::vector<bool>& values) = 0;
};

// VCD, unless fileName ends in ".csv" (in any case).
std::unique_ptr<RecordingFormat> recordingFormatFor(std::string_view fileName,
                                                    std::string_view version);

} // namespace tarvel::recording
