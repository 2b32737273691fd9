// tarvel-io run whole: the command line read, the command carried out through the driver
// table, and what it prints written out.
#pragma once

#include "board_write_lock.h"
#include "bound_library.h"
#include "checked_driver.h"
#include "driver.h"
#include "read_back.h"
#include "watch_clock.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace tarvel::io {

struct ToolEnvironment {
    Driver driver;
    // Asked by info alone.
    std::function<BoundLibrary()> boundLibrary;
    WatchClock& clock;
    std::ostream& out;
    std::ostream& err;
    // Asked after every call of the driver; none for a driver whose answers are always the
    // board's.
    BoardTrouble boardTrouble = {};
    // Held around each command that changes the board; none where nothing else can change it.
    std::function<std::unique_ptr<BoardWriteLock>()> lockForWrite = {};
    // Whether the reader of out has gone away; asked before each poll of watch.
    std::function<bool()> outputGone = [] {
        return false;
    };
    // The direction last written to a board, where the driver can tell it; asked by lines,
    // and by set and pulse to say how to fix a line that does not read what was driven.
    LvttlDirectionQuery lvttlDirection = [](std::uint32_t) {
        return std::optional<std::uint8_t>{};
    };
};

// args excludes the program's name. Returns the exit status: 0 done, 1 failed at run time,
// 2 a usage error, with nothing written to the board, or the command's own (wait's ExitNotMet,
// wait_command.h).
int runTool(const std::vector<std::string>& args, const ToolEnvironment& environment);

} // namespace tarvel::io
