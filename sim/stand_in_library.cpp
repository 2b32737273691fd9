// The stand-in ZELTIX library: the board maker's four functions, answered by a simulated
// board whose state zeltix-sim can change from outside while the panel runs.
#include "ZELTIX.h"

#include "sim_board.h"
#include "state_file.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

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

// ZELTIX_SIM_TRACE names a file that gets a line for every call, so that what a program asks of
// the board can be watched, for example that it stops asking once its window has closed. It
// is appended to; on POSIX systems it is created for the user alone and never reached through
// a symbolic link.
std::FILE* openTrace() {
#ifdef _WIN32
    const wchar_t* named = _wgetenv(L"ZELTIX_SIM_TRACE");
    if (named == nullptr || *named == 0) {
        return nullptr;
    }
    const int descriptor =
        _wopen(named, _O_WRONLY | _O_CREAT | _O_APPEND | _O_TEXT, _S_IREAD | _S_IWRITE);
    std::FILE* file = descriptor < 0 ? nullptr : _fdopen(descriptor, "a");
#else
    const char* named = std::getenv("ZELTIX_SIM_TRACE");
    if (named == nullptr || *named == 0) {
        return nullptr;
    }
    const int descriptor =
        open(named, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    std::FILE* file = descriptor < 0 ? nullptr : fdopen(descriptor, "a");
#endif
    if (file == nullptr) {
        std::fprintf(stderr, "ZELTIX (simulated): cannot write the trace ZELTIX_SIM_TRACE names; "
                             "calls go untraced\n");
    }
    return file;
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
        return call();
    } catch (...) {
        return 0;
    }
}

} // namespace

extern "C" {

ZELTIX_API std::uint32_t ZELTIX_CALL GetNumCards() {
    const std::uint32_t cards = readOrZero([] { return board().load().boardCount; });
    trace("GetNumCards() = %" PRIu32 "\n", cards);
    return cards;
}

ZELTIX_API std::uint32_t ZELTIX_CALL RelInPort(std::uint32_t card, std::uint32_t offset) {
    const std::uint32_t value = readOrZero(
        [=] { return tarvel::sim::readRegister(board().load(), card, offset) & 0xFFFFu; });
    trace("RelInPort(%" PRIu32 ", %" PRIu32 ") = 0x%04" PRIX32 "\n", card, offset, value);
    return value;
}

ZELTIX_API std::uint32_t ZELTIX_CALL RelInPortB(std::uint32_t card, std::uint32_t offset) {
    const std::uint32_t value =
        readOrZero([=] { return tarvel::sim::readRegister(board().load(), card, offset) & 0xFFu; });
    trace("RelInPortB(%" PRIu32 ", %" PRIu32 ") = 0x%02" PRIX32 "\n", card, offset, value);
    return value;
}

ZELTIX_API void ZELTIX_CALL RelOutPortB(std::uint32_t card, std::uint32_t offset,
                                        std::uint32_t value) {
    trace("RelOutPortB(%" PRIu32 ", %" PRIu32 ", 0x%02" PRIX32 ")\n", card, offset, value);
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

// Exported by the stand-in alone, so that a tool can tell the simulated board from the board
// maker's library by looking the name up, asking nothing of a library that is not ours. Never
// called.
ZELTIX_API void ZELTIX_CALL ZeltixSimulatedBoard() {}
}
