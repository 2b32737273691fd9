// tarvel-io: reads, drives and watches a Tarvel Family board from the command line, through
// the ZELTIX library bound at load time and the same driver table as the panel.
#include "bound_library.h"
#include "run_tool.h"
#include "stand_in_exports.h"
#include "standard_output.h"
#include "system_watch_clock.h"
#include "zeltix_driver.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

namespace {

// The library the loader bound GetNumCards to is the one every call reaches.
const void* boundFunction() {
    return reinterpret_cast<const void*>(&::GetNumCards);
}

// Asks the stand-in whether its last answer was the board's; any other library's always are.
tarvel::io::BoardTrouble boardTrouble() {
    const tarvel::SimulatedBoardStatusFunction status =
        tarvel::io::simulatedBoardStatusOf(boundFunction());
    if (status == nullptr) {
        return {};
    }
    return [status]() -> std::optional<std::string> {
        // Asked after every call, and at every poll of a watch: the reason only when there is
        // one.
        if (status(nullptr, 0) == 0) {
            return std::nullopt;
        }
        char reason[2048] = {};
        status(reason, sizeof reason);
        return std::string(reason);
    };
}

// The direction last written to a board, where the bound library can tell it: the stand-in
// exports a query for it, looked up at run time so that a board maker's library, which has
// none, binds as well.
std::optional<std::uint8_t> lvttlDirection(std::uint32_t board) {
    static const tarvel::SimulatedLvttlDirectionFunction query =
        tarvel::io::simulatedLvttlDirectionOf(boundFunction());
    if (query == nullptr) {
        return std::nullopt;
    }
    const std::uint32_t direction = query(board);
    if (direction == tarvel::DirectionUnknown) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(direction & 0xFFu);
}

} // namespace

int main(int argc, char** argv) {
    // The tool reports every failure of its own; what is left to catch here is memory running
    // out, which must still end in a message and status 1 rather than an abort.
    try {
        tarvel::io::keepRunningWhenReaderGoes();
        tarvel::io::SystemWatchClock clock;
        const tarvel::io::ToolEnvironment environment{
            tarvel::zeltixDriver(),
            [] { return tarvel::io::boundLibraryOf(boundFunction()); },
            clock,
            std::cout,
            std::cerr,
            boardTrouble(),
            &tarvel::io::takeBoardWriteLock,
            tarvel::io::standardOutputGone,
            lvttlDirection,
        };
        return tarvel::io::runTool({argv + 1, argv + argc}, environment);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarvel-io: %s\n", error.what());
    } catch (...) {
        std::fputs("tarvel-io: failed\n", stderr);
    }
    return 1;
}
