// What the writer and the readers of both formats agree on, each said here once: which format a
// file is by the ending of its name, the time units that VCD's $timescale and CSV's time column
// name, and the tick the writer counts in. A line is written as signalName() names it, "IN_3",
// since neither format's names may hold a blank; the readers take every name of the tools'
// grammar (line_grammar.h) and so read back what the writer wrote.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ratio>
#include <string_view>

namespace tarvel::recording {

enum class RecordingKind { Vcd, Csv };

// The kind that fileName ends in, ".vcd" or ".csv" in any case; none for another ending.
std::optional<RecordingKind> recordingKindOf(std::string_view fileName);

// What the writer counts time in, from the recording's first poll.
using RecordTime = std::chrono::microseconds;

// A unit that VCD's $timescale may name, in femtoseconds, the shortest it has.
struct VcdUnit {
    std::string_view name;
    std::int64_t femtoseconds;
};

inline constexpr VcdUnit VcdUnits[] = {{"s", 1'000'000'000'000'000},
                                       {"ms", 1'000'000'000'000},
                                       {"us", 1'000'000'000},
                                       {"ns", 1'000'000},
                                       {"ps", 1'000},
                                       {"fs", 1}};

// The unit of one RecordTime, as the writer's $timescale names it.
constexpr std::string_view recordTimeUnit() {
    constexpr std::int64_t tick =
        std::femto::den * RecordTime::period::num / RecordTime::period::den;
    const auto* unit =
        std::find_if(std::begin(VcdUnits), std::end(VcdUnits),
                     [](const VcdUnit& known) { return known.femtoseconds == tick; });
    return unit == std::end(VcdUnits) ? std::string_view() : unit->name;
}
static_assert(!recordTimeUnit().empty(), "VCD has a unit for the writer's tick");

// A first column of a CSV header: its name, the nanoseconds its numbers count, and that unit
// in words, for messages.
struct CsvTimeColumn {
    std::string_view name;
    std::int64_t unitNs;
    std::string_view unit;
};

inline constexpr CsvTimeColumn CsvTimeColumns[] = {
    {"time", 1'000'000'000, "seconds"},     {"time_s", 1'000'000'000, "seconds"},
    {"time_ms", 1'000'000, "milliseconds"}, {"time_us", 1'000, "microseconds"},
    {"time_ns", 1, "nanoseconds"},
};

// The column the writer writes the time in: "time", in seconds.
inline constexpr const CsvTimeColumn& WrittenTimeColumn = CsvTimeColumns[0];

} // namespace tarvel::recording
