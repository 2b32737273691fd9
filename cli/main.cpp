// tarvel-io: reads, drives and watches a Tarvel Family board from the command line, through
// the ZELTIX library bound at load time and the same driver table as the panel.
#include "bound_library.h"
#include "run_tool.h"
#include "system_watch_clock.h"
#include "zeltix_driver.h"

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
        char reason[2048] = {};
        if (status(reason, sizeof reason) == 0) {
            return std::nullopt;
        }
        return std::string(reason);
    };
}

} // namespace

int main(int argc, char** argv) {
    // The tool reports every failure of its own; what is left to catch here is memory running
    // out, which must still end in a message and status 1 rather than an abort.
    try {
        tarvel::io::SystemWatchClock clock;
        const tarvel::io::ToolEnvironment environment{
            tarvel::zeltixDriver(),
            [] { return tarvel::io::boundLibraryOf(boundFunction()); },
            clock,
            std::cout,
            std::cerr,
            boardTrouble(),
            &tarvel::io::takeBoardWriteLock,
        };
        return tarvel::io::runTool({argv + 1, argv + argc}, environment);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarvel-io: %s\n", error.what());
    } catch (...) {
        std::fputs("tarvel-io: failed\n", stderr);
    }
    return 1;
}
