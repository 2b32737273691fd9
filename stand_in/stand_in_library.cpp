// The stand-in ZELTIX library: the board maker's four functions, answered by a simulated
// board whose state zeltix-sim can change from outside while the panel runs.
#include "ZELTIX.h"

#include "board_connection.h"
#include "board_rules.h"
#include "one_reading.h"
#include "stand_in_exports.h"
#include "state_file.h"
#include "trace_file.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace {

using tarvel::SimulatedBoardStatus;
using tarvel::stand_in::BoardConnection;
using tarvel::stand_in::BoardEvent;
using tarvel::stand_in::BoardState;
using tarvel::stand_in::BoardStep;
using tarvel::stand_in::StateFile;
using Clock = std::chrono::steady_clock;

void say(const std::string& text) {
    std::fprintf(stderr, "ZELTIX (simulated): %s\n", text.c_str());
}

// The simulated board every call reaches: the state file while it can be used, else the state
// last read or a private board, as the board connection (board_connection.h) steps between
// them. The reads of one poll are answered from one reading of the file (one_reading.h).
class Board {
public:
    // Gives the state of board board to answer from, after change, if any, was made to it.
    BoardState use(const std::function<void(BoardState&)>& change, std::uint32_t board) {
        const std::lock_guard held(oneCallAtATime_);
        const Clock::time_point began = Clock::now();
        if (connection_.looksAgain(began, file_.has_value())) {
            take(connection_.on(BoardEvent::lookAgain(), began));
        }
        if (!file_) {
            BoardState lines = boardView(lastRead_, board);
            if (change) {
                change(lines);
                storeBoardLines(lastRead_, board, lines);
            }
            return lines;
        }
        if (!change && connection_.status() == SimulatedBoardStatus::Shared &&
            reading_.answers(board, began)) {
            return boardView(lastRead_, board);
        }
        reading_.forget();
        file_->waitAtMost(connection_.lockWait());
        try {
            if (change) {
                file_->updateLines(
                    [&](BoardState& state) {
                        change(state);
                        remember(state, board);
                    },
                    board);
                take(connection_.on(BoardEvent::write(path_.string())));
            } else {
                remember(file_->load(board), board);
                reading_.keep(board, began);
                take(connection_.on(BoardEvent::read(path_.string())));
            }
        } catch (const tarvel::stand_in::StateFileHeld& error) {
            take(connection_.on(BoardEvent::lockHeld(error.what())));
        } catch (const std::exception& error) {
            take(connection_.on(BoardEvent::refused(error.what())));
        }
        return boardView(lastRead_, board);
    }

    // The direction last written to board board, as the state file has it; none when the file
    // is not in use, being held or given up, and so cannot tell what another program wrote.
    std::optional<std::uint8_t> lvttlDirection(std::uint32_t board) {
        const BoardState lines = use({}, board);
        const std::lock_guard held(oneCallAtATime_);
        if (connection_.status() != SimulatedBoardStatus::Shared || board >= lines.boardCount) {
            return std::nullopt;
        }
        return lines.lvttlDir;
    }

    SimulatedBoardStatus status(std::string& reason) {
        const std::lock_guard held(oneCallAtATime_);
        reason = connection_.reason();
        return connection_.status();
    }

private:
    // Does what the connection's step says.
    void take(const BoardStep& step) {
        if (!step.said.empty()) {
            say(step.said);
        }
        if (step.startsPrivateBoard) {
            lastRead_ = tarvel::stand_in::StoredState{};
        }
        if (step.file == BoardStep::File::GiveUp) {
            file_.reset();
        } else if (step.file == BoardStep::File::Open) {
            open();
        }
    }

    // Whatever stands in the way of the shared state (a state file that cannot be trusted, a
    // temporary directory that cannot hold one, memory running out) is a refusal.
    void open() {
        try {
            path_ = tarvel::stand_in::defaultStatePath();
            file_ = StateFile::attach(path_, connection_.lockWait());
        } catch (const std::exception& error) {
            take(connection_.on(BoardEvent::refused(error.what())));
        } catch (...) {
            take(connection_.on(
                BoardEvent::refused("the simulated board's state cannot be opened")));
        }
    }

    void remember(const BoardState& state, std::uint32_t board) {
        lastRead_.boardCount = state.boardCount;
        storeBoardLines(lastRead_, board, state);
    }

    std::mutex oneCallAtATime_;
    BoardConnection connection_;
    std::filesystem::path path_;
    std::optional<StateFile> file_;
    // The file's state as last read, board by board, or the private board.
    tarvel::stand_in::StoredState lastRead_;
    tarvel::stand_in::OneReading reading_;
};

Board& simulatedBoard() {
    static Board opened;
    return opened;
}

std::optional<std::filesystem::path> statePathIfAny() {
    try {
        return tarvel::stand_in::defaultStatePath();
    } catch (...) {
        return std::nullopt; // no state file that a trace could spoil
    }
}

std::FILE* openTrace() {
    try {
        if (const auto named = tarvel::stand_in::namedTraceFile()) {
            tarvel::stand_in::refuseTraceIntoTheState(*named, statePathIfAny());
            return tarvel::stand_in::openTraceFile(*named);
        }
    } catch (const std::exception& error) {
        say(std::string(error.what()) + "; calls go untraced");
    } catch (...) {
        say("cannot write the trace; calls go untraced");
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
template <typename Answer> std::uint32_t readOrZero(std::uint32_t board, Answer answer) noexcept {
    try {
        return answer(simulatedBoard().use({}, board));
    } catch (...) {
        return 0;
    }
}

} // namespace

extern "C" {

ZELTIX_API std::uint32_t ZELTIX_CALL GetNumCards() {
    const std::uint32_t boards =
        readOrZero(0, [](const BoardState& state) { return state.boardCount; });
    trace("GetNumCards() = %" PRIu32 "\n", boards);
    return boards;
}

ZELTIX_API std::uint32_t ZELTIX_CALL RelInPort(std::uint32_t card, std::uint32_t offset) {
    const std::uint32_t value = readOrZero(card, [=](const BoardState& state) {
        return tarvel::stand_in::readRegister(state, card, offset) & 0xFFFFu;
    });
    trace("RelInPort(%" PRIu32 ", %" PRIu32 ") = 0x%04" PRIX32 "\n", card, offset, value);
    return value;
}

ZELTIX_API std::uint32_t ZELTIX_CALL RelInPortB(std::uint32_t card, std::uint32_t offset) {
    const std::uint32_t value = readOrZero(card, [=](const BoardState& state) {
        return tarvel::stand_in::readRegister(state, card, offset) & 0xFFu;
    });
    trace("RelInPortB(%" PRIu32 ", %" PRIu32 ") = 0x%02" PRIX32 "\n", card, offset, value);
    return value;
}

ZELTIX_API void ZELTIX_CALL RelOutPortB(std::uint32_t card, std::uint32_t offset,
                                        std::uint32_t value) {
    trace("RelOutPortB(%" PRIu32 ", %" PRIu32 ", 0x%02" PRIX32 ")\n", card, offset, value);
    try {
        simulatedBoard().use(
            [&](BoardState& lines) { tarvel::stand_in::writeRegister(lines, card, offset, value); },
            card);
    } catch (...) {
        // As for a read: the write is lost rather than the caller.
    }
}

// Exported by the stand-in alone, so that a tool can tell the simulated board from the board
// maker's library by looking the name up, asking nothing of a library that is not ours. Never
// called.
ZELTIX_API void ZELTIX_CALL ZeltixSimulatedBoard() {}

// Exported by the stand-in alone: whether the last call reached the state file, and if not
// why (stand_in_exports.h).
ZELTIX_API std::uint32_t ZELTIX_CALL ZeltixSimulatedBoardStatus(char* reason, std::uint32_t size) {
    try {
        std::string why;
        const SimulatedBoardStatus status = simulatedBoard().status(why);
        if (reason != nullptr && size > 0) {
            const std::size_t length = std::min<std::size_t>(why.size(), size - 1);
            std::memcpy(reason, why.data(), length);
            reason[length] = '\0';
        }
        return static_cast<std::uint32_t>(status);
    } catch (...) {
        return static_cast<std::uint32_t>(SimulatedBoardStatus::Private);
    }
}

// The stand-in's own as well (stand_in_exports.h): the direction last written to the board
// card names, which the board never gives back; unknown while the state file is not in use.
ZELTIX_API std::uint32_t ZELTIX_CALL ZeltixSimulatedLvttlDirection(std::uint32_t card) {
    std::uint32_t direction = tarvel::DirectionUnknown;
    try {
        if (const std::optional<std::uint8_t> written = simulatedBoard().lvttlDirection(card)) {
            direction = *written;
        }
    } catch (...) {
        // Unknown, as it cannot be told.
    }
    trace("ZeltixSimulatedLvttlDirection(%" PRIu32 ") = 0x%02" PRIX32 "\n", card, direction);
    return direction;
}
}
