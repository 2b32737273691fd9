// The stand-in ZELTIX library: the board maker's four functions, answered by a simulated
// board whose state zeltix-sim can change from outside while the panel runs.
#include "ZELTIX.h"

#include "sim_board.h"
#include "state_file.h"

#include <cstdio>
#include <exception>

namespace {

using tarvel::sim::SharedState;

void warnPrivateBoard(const char* why) {
    std::fprintf(stderr, "ZELTIX (simulated): %s; using a private simulated board\n", why);
}

// Opened on first use. Whatever stands in the way of the shared state (a state file that
// cannot be trusted, a temporary directory that cannot hold one, memory running out), the panel
// gets a private board of its own and the user is told why, once. The same happens if the file
// is cut short while in use, which would otherwise kill the panel on its next read.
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

SharedState& board() {
    static SharedState state = openBoard();
    if (!state.intact()) {
        warnPrivateBoard("the simulated board's state file was cut short while in use");
        state = SharedState::inMemory();
    }
    return state;
}

// No exception may unwind into the caller, which knows nothing of C++: should even a private
// board be out of reach, a read gives 0 and a write does nothing.
template <typename Call> std::uint32_t readOrZero(Call call) noexcept {
    try {
        return call();
    } catch (...) {
        return 0;
    }
}

} // namespace

extern "C" {

ZELTIX_API std::uint32_t ZELTIX_CALL GetNumCards() {
    return readOrZero([] { return board().load().boardCount; });
}

ZELTIX_API std::uint32_t ZELTIX_CALL RelInPort(std::uint32_t card, std::uint32_t offset) {
    return readOrZero(
        [=] { return tarvel::sim::readRegister(board().load(), card, offset) & 0xFFFFu; });
}

ZELTIX_API std::uint32_t ZELTIX_CALL RelInPortB(std::uint32_t card, std::uint32_t offset) {
    return readOrZero(
        [=] { return tarvel::sim::readRegister(board().load(), card, offset) & 0xFFu; });
}

ZELTIX_API void ZELTIX_CALL RelOutPortB(std::uint32_t card, std::uint32_t offset,
                                        std::uint32_t value) {
    try {
        SharedState& state = board();
        const std::uint32_t boardCount = state.load().boardCount;
        state.updateLines([&](tarvel::sim::SimState& lines) {
            lines.boardCount = boardCount;
            tarvel::sim::writeRegister(lines, card, offset, value);
        });
    } catch (...) {
        // As for a read: the write is lost rather than the caller.
    }
}
}
