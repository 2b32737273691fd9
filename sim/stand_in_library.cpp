// The stand-in ZELTIX library: the board maker's four functions, answered by a simulated
// board whose state zeltix-sim can change from outside while the panel runs.
#include "ZELTIX.h"

#include "sim_board.h"
#include "stand_in_queries.h"
#include "state_file.h"
#include "trace_file.h"

#include <cinttypes>
#include <cstdio>
#include <exception>
#include <mutex>

namespace {

using tarvel::sim::SharedState;

void warnPrivateBoard(const char* why) {
    std::fprintf(stderr, "ZELTIX (simulated): %s; using a private simulated board\n", why);
}

// Opened on first use. Whatever stands in the way of the shared state (a state file that
// cannot be trusted, a temporary directory that cannot hold one, memory running out), the panel
// gets a private board of its own and the user is told why, once.
SharedState openBoard() {
    try {
        return SharedState::openFile(tarvel::sim::defaultStatePath());
    } catch (const std::exception& error) {
        warnPrivateBoard(error.what());
    } catch (...) {
        warnPrivateBoard("the simulated board's state cannot be opened");
    }
    return SharedState::inMemory();
}

struct Board {
    std::mutex oneCallAtATime;
    SharedState state = openBoard();
};

Board& board() {
    static Board opened;
    return opened;
}

// Runs call on the board. Should the state file be refused on the way, cut short, overwritten
// or replaced by something else while in use, the user is told why, once, and this call and
// every later one go to a private board; the file is never written.
template <typename Call> auto onBoard(Call call) {
    Board& opened = board();
    const std::lock_guard held(opened.oneCallAtATime);
    try {
        return call(opened.state);
    } catch (const std::exception& error) {
        warnPrivateBoard(error.what());
    }
    opened.state = SharedState::inMemory();
    return call(opened.state);
}

std::FILE* openTrace() {
    try {
        if (const auto named = tarvel::sim::namedTraceFile()) {
            return tarvel::sim::openTraceFile(*named);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ZELTIX (simulated): %s; calls go untraced\n", error.what());
    } catch (...) {
        std::fputs("ZELTIX (simulated): cannot write the trace; calls go untraced\n", stderr);
    }
    return nullptr;
}

std::FILE* traceFile() {
    static std::FILE* const file = openTrace();
    return file;
}

template <typename... Numbers> void trace(const char* format, Numbers... numbers) noexcept {
    if (std::FILE* file = traceFile(); file != nullptr) {
        std::fprintf(file, format, numbers...);
        std::fflush(file);
    }
}

// No exception may unwind into the caller, which knows nothing of C++: should even a private
// board be out of reach, a read gives 0 and a write does nothing.
template <typename Call> std::uint32_t readOrZero(Call call) noexcept {
    try {
        return onBoard(call);
    } catch (...) {
        return 0;
    }
}

} // namespace

extern "C" {

ZELTIX_API std::uint32_t ZELTIX_CALL GetNumCards() {
    const std::uint32_t cards =
        readOrZero([](const SharedState& state) { return state.load().boardCount; });
    trace("GetNumCards() = %" PRIu32 "\n", cards);
    return cards;
}

ZELTIX_API std::uint32_t ZELTIX_CALL RelInPort(std::uint32_t card, std::uint32_t offset) {
    const std::uint32_t value = readOrZero([=](const SharedState& state) {
        return tarvel::sim::readRegister(state.load(card), card, offset) & 0xFFFFu;
    });
    trace("RelInPort(%" PRIu32 ", %" PRIu32 ") = 0x%04" PRIX32 "\n", card, offset, value);
    return value;
}

ZELTIX_API std::uint32_t ZELTIX_CALL RelInPortB(std::uint32_t card, std::uint32_t offset) {
    const std::uint32_t value = readOrZero([=](const SharedState& state) {
        return tarvel::sim::readRegister(state.load(card), card, offset) & 0xFFu;
    });
    trace("RelInPortB(%" PRIu32 ", %" PRIu32 ") = 0x%02" PRIX32 "\n", card, offset, value);
    return value;
}

ZELTIX_API void ZELTIX_CALL RelOutPortB(std::uint32_t card, std::uint32_t offset,
                                        std::uint32_t value) {
    trace("RelOutPortB(%" PRIu32 ", %" PRIu32 ", 0x%02" PRIX32 ")\n", card, offset, value);
    try {
        onBoard([&](SharedState& state) {
            state.updateLines(
                [&](tarvel::sim::SimState& lines) {
                    tarvel::sim::writeRegister(lines, card, offset, value);
                },
                card);
        });
    } catch (...) {
        // As for a read: the write is lost rather than the caller.
    }
}

// Exported by the stand-in alone, so that a tool can tell the simulated board from the board
// maker's library by looking the name up, asking nothing of a library that is not ours. Never
// called.
ZELTIX_API void ZELTIX_CALL ZeltixSimulatedBoard() {}

// The stand-in's own as well (stand_in_queries.h): the direction last written to board card,
// which the board never gives back. On a private board it is not the shared board's, and so
// cannot be told.
ZELTIX_API std::uint32_t ZELTIX_CALL ZeltixSimulatedLvttlDirection(std::uint32_t card) {
    std::uint32_t direction = tarvel::DirectionUnknown;
    try {
        onBoard([&](const SharedState& state) {
            const tarvel::sim::SimState board = state.load(card);
            if (!state.isPrivate() && card < board.boardCount) {
                direction = board.lvttlDir;
            }
        });
    } catch (...) {
        // Unknown, as it cannot be told.
    }
    trace("ZeltixSimulatedLvttlDirection(%" PRIu32 ") = 0x%02" PRIX32 "\n", card, direction);
    return direction;
}
}
