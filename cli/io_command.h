// What one run of tarvel-io is asked to do, as a plain value: checked whole before the driver
// is called at all.
#pragma once

#include "line_names.h"
#include "lvttl_commands.h"
#include "registers.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarvel::io {

struct LineSetting {
    Line line;
    LineLevel level = LineLevel::Low;
    friend bool operator==(const LineSetting&, const LineSetting&) = default;
};

inline constexpr std::chrono::milliseconds DefaultWatchInterval{10};

struct WatchOptions {
    std::chrono::milliseconds interval = DefaultWatchInterval;
    std::optional<std::chrono::seconds> duration; // --for
    std::optional<std::uint64_t> changes;         // --changes
    friend bool operator==(const WatchOptions&, const WatchOptions&) = default;
};

struct IoCommand {
    enum class Kind { Help, Version, Info, Get, Set, Direction, Watch };
    Kind kind = Kind::Help;
    std::optional<std::uint32_t> board; // as given; board 0 when not
    bool json = false;
    std::vector<Line> lines;                         // get and watch; every line when none is named
    std::vector<LineSetting> settings;               // set
    std::array<bool, LvttlGroupCount> groupOutput{}; // direction: true for "out"
    WatchOptions watch;
    friend bool operator==(const IoCommand&, const IoCommand&) = default;
};

} // namespace tarvel::io
