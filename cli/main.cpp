// tarvel-io: reads, drives and watches a Tarvel Family board from the command line, through
// the ZELTIX library bound at load time and the same driver table as the panel.
#include "bound_library.h"
#include "library_export.h"
#include "run_tool.h"
#include "stand_in_queries.h"
#include "standard_output.h"
#include "system_watch_clock.h"
#include "zeltix_driver.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>

namespace {

// The direction last written to a board, where the bound library can tell it: the stand-in
// exports a query for it, looked up at run time so that a board maker's library, which has
// none, binds as well.
std::optional<std::uint8_t> lvttlDirection(std::uint32_t board) {
    static void* const query = tarvel::io::libraryExport(
        reinterpret_cast<const void*>(&::GetNumCards), tarvel::SimulatedLvttlDirectionExport);
    if (query == nullptr) {
        return std::nullopt;
    }
    const std::uint32_t direction =
        reinterpret_cast<tarvel::SimulatedLvttlDirectionFunction>(query)(board);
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
            [] {
                // The library the loader bound GetNumCards to is the one every call reaches.
                return tarvel::io::boundLibraryOf(reinterpret_cast<const void*>(&::GetNumCards));
            },
            clock,
            std::cout,
            std::cerr,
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
