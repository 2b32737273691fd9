// The stand-in ZELTIX library: the board maker's four functions, answered by a simulated
// board whose state zeltix-sim can change from outside while the panel runs.
#include "ZELTIX.h"

#include "one_reading.h"
#include "board_rules.h"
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
using tarvel::stand_in::StateFile;
using tarvel::stand_in::BoardState;
using Clock = std::chrono::steady_clock;

// How often a program on a private board looks again for a state file it can use.
constexpr auto LookAgainEvery = std::chrono::seconds(1);
// How long a call waits for the lock once it is known to be held, and a look again waits for
// a file to use: a moment, so that a program that polls the board stays responsive, but long
// enough that the moment of another program's use is waited out.
constexpr std::chrono::milliseconds BriefWait{10};

void say(const std::string& text) {
    std::fprintf(stderr, "ZELTIX (simulated): %s\n", text.c_str());
}

// The board every call reaches: the state file while it can be used. While another program
// holds its lock, a call answers from the state last read and a write is lost; while the file
// cannot be used at all, the calls go to a private board, and the path is looked at again
// every second until it names a file to use. Each change of these is said once on standard
// error. The reads of one poll are answered from one reading of the file (one_reading.h).
class Board {
public:
    // Gives the state of board card to answer from, after change, if any, was made to it.
    BoardState use(const std::function<void(BoardState&)>& change, std::uint32_t card) {
        const std::lock_guard held(oneCallAtATime_);
        if (!file_ && (status_ != SimulatedBoardStatus::Private ||
                       Clock::now() - lookedAt_ >= LookAgainEvery)) {
            lookAgain();
        }
        if (!file_) {
            BoardState lines = boardView(lastRead_, card);
            if (change) {
                change(lines);
                storeBoardLines(lastRead_, card, lines);
            }
            return lines;
        }
        const Clock::time_point began = Clock::now();
        if (!change && status_ == SimulatedBoardStatus::Shared && reading_.answers(card, began)) {
            return boardView(lastRead_, card);
        }
        reading_.forget();
        // Once the lock is known to be held, a call waits for it briefly rather than wait again.
        file_->waitAtMost(status_ == SimulatedBoardStatus::Shared ? tarvel::stand_in::DriverCallWait
                                                                  : BriefWait);
        const bool lookingAgain = status_ == SimulatedBoardStatus::Private;
        try {
            if (change) {
                file_->updateLines(
                    [&](BoardState& state) {
                        change(state);
                        remember(state, card);
                    },
                    card);
            } else {
                remember(file_->load(card), card);
                reading_.keep(card, began);
            }
            if (status_ != SimulatedBoardStatus::Shared) {
                say(status_ == SimulatedBoardStatus::Held
                        ? "the simulated board's state file " + tarvel::stand_in::quoted(path_) +
                              " is free again"
                        : "using the simulated board's state file " + tarvel::stand_in::quoted(path_) +
                              " again");
            }
            status_ = SimulatedBoardStatus::Shared;
            reason_.clear();
        } catch (const tarvel::stand_in::StateFileHeld& error) {
            if (lookingAgain) {
                file_.reset(); // still private; the file is looked at again in a second
                return boardView(lastRead_, card);
            }
            if (status_ != SimulatedBoardStatus::Held) {
                say(std::string(error.what()) + "; answering from the state last read");
            }
            status_ = SimulatedBoardStatus::Held;
            reason_ = error.what();
        } catch (const std::exception& error) {
            file_.reset();
            goPrivate(error.what());
        }
        return boardView(lastRead_, card);
    }

    // The direction last written to board card, as the state file has it; none when the file
    // is not in use, being held or given up, and so cannot tell what another program wrote.
    std::optional<std::uint8_t> lvttlDirection(std::uint32_t card) {
        const BoardState lines = use({}, card);
        const std::lock_guard held(oneCallAtATime_);
        if (status_ != SimulatedBoardStatus::Shared || card >= lines.boardCount) {
            return std::nullopt;
        }
        return lines.lvttlDir;
    }

    SimulatedBoardStatus status(std::string& reason) {
        const std::lock_guard held(oneCallAtATime_);
        reason = reason_;
        return status_;
    }

private:
    // Whatever stands in the way of the shared state (a state file that cannot be trusted, a
    // temporary directory that cannot hold one, memory running out), the calls go to a
    // private board.
    void lookAgain() {
        lookedAt_ = Clock::now();
        try {
            path_ = tarvel::stand_in::defaultStatePath();
            file_ = StateFile::attach(path_, tarvel::stand_in::DriverCallWait);
        } catch (const std::exception& error) {
            goPrivate(error.what());
        } catch (...) {
            goPrivate("the simulated board's state cannot be opened");
        }
    }

    // The private board starts in the initial state; it is said once, however often the path
    // is found wanting again.
    void goPrivate(const std::string& why) {
        if (status_ != SimulatedBoardStatus::Private) {
            say(why + "; using a private simulated board");
            lastRead_ = tarvel::stand_in::StoredState{};
        }
        status_ = SimulatedBoardStatus::Private;
        reason_ = why;
    }

    void remember(const BoardState& state, std::uint32_t card) {
        lastRead_.boardCount = state.boardCount;
        storeBoardLines(lastRead_, card, state);
    }

    std::mutex oneCallAtATime_;
    std::filesystem::path path_;
    std::optional<StateFile> file_;
    // The file's state as last read, board by board, or the private board.
    tarvel::stand_in::StoredState lastRead_;
    tarvel::stand_in::OneReading reading_;
    SimulatedBoardStatus status_ = SimulatedBoardStatus::Shared;
    std::string reason_;
    Clock::time_point lookedAt_;
};

Board& board() {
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
template <typename Answer> std::uint32_t readOrZero(std::uint32_t card, Answer answer) noexcept {
    try {
        return answer(board().use({}, card));
    } catch (...) {
        return 0;
    }
}

} // namespace

extern "C" {

ZELTIX_API std::uint32_t ZELTIX_CALL GetNumCards() {
    const std::uint32_t cards =
        readOrZero(0, [](const BoardState& state) { return state.boardCount; });
    trace("GetNumCards() = %" PRIu32 "\n", cards);
    return cards;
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
        board().use(
            [&](BoardState& lines) { tarvel::stand_in::writeRegister(lines, card, offset, value); }, card);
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
        const SimulatedBoardStatus status = board().status(why);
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

// The stand-in's own as well (stand_in_exports.h): the direction last written to board card,
// which the board never gives back; unknown while the state file is not in use.
ZELTIX_API std::uint32_t ZELTIX_CALL ZeltixSimulatedLvttlDirection(std::uint32_t card) {
    std::uint32_t direction = tarvel::DirectionUnknown;
    try {
        if (const std::optional<std::uint8_t> written = board().lvttlDirection(card)) {
            direction = *written;
        }
    } catch (...) {
        // Unknown, as it cannot be told.
    }
    trace("ZeltixSimulatedLvttlDirection(%" PRIu32 ") = 0x%02" PRIX32 "\n", card, direction);
    return direction;
}
}
