// What one run of tarvel-io is asked to do, as a plain value: checked whole before the driver
// is called at all.
#pragma once

#include "duration.h"
#include "line_names.h"
#include "lvttl_commands.h"
#include "registers.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::io {

struct LineSetting {
    Line line;
    LineLevel level = LineLevel::Low;
    friend bool operator==(const LineSetting&, const LineSetting&) = default;
};

inline constexpr Duration DefaultWatchInterval{10'000};

// Which changes watch reports.
enum class EdgeFilter { Both, Rising, Falling };

struct WatchOptions {
    Duration interval = DefaultWatchInterval;
    std::optional<Duration> duration; // --for
    // --changes; with --for, whichever comes first ends it
    std::optional<std::uint64_t> changes;
    EdgeFilter edges = EdgeFilter::Both;
    bool initial = true;               // each line's first value reported
    std::optional<std::string> format; // --format, checked
    friend bool operator==(const WatchOptions&, const WatchOptions&) = default;
};

struct PulseOptions {
    Duration width{};
    std::uint64_t count = 1;
    std::optional<Duration> period; // twice the width when not given
    friend bool operator==(const PulseOptions&, const PulseOptions&) = default;
};

struct IoCommand {
    enum class Kind { Help, Version, Info, Get, Set, Direction, Watch, Wait, Record, Pulse, Lines };
    Kind kind = Kind::Help;
    std::optional<std::uint32_t> board; // as given; board 0 when not
    bool json = false;
    // get, watch, record and lines: every line when none is named; pulse: its one line
    std::vector<Line> lines;
    std::vector<LineSetting> settings;               // set; wait's conditions
    std::array<bool, LvttlGroupCount> groupOutput{}; // direction: true for "out"
    WatchOptions watch;                              // watch, and the polling of wait and record
    std::optional<Duration> timeout;                 // wait
    std::string file;                                // record
    PulseOptions pulse;
    friend bool operator==(const IoCommand&, const IoCommand&) = default;
};

} // namespace tarvel::io
