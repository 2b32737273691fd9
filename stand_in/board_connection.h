// How the stand-in's driver calls reach the simulated board: the board connection, whose three
// states are SimulatedBoardStatus's. A call asks it whether to look for the file first and how
// long to wait for the lock, then tells it what its use of the file came to; the connection
// answers with the step to take.
//
//   Shared   the file is in use. A held lock makes it Held; a refusal Private.
//   Held     another program holds the lock: calls answer from the state last read, writes are
//            lost, and each call waits LockKnownHeldWait for the lock. A read or a write that
//            has the lock makes it Shared again, and says the file is free again.
//   Private  the file cannot be used: calls go to a private board, which starts in the initial
//            state. Every LookAgainEvery a call looks again, and opens the file the path names
//            then: a read or a write of it makes the board Shared again, and says it is used
//            again (how a private board rejoins the shared file); a held lock or a refusal
//            keeps it Private, and gives that file up until the next look.
//
// Each change of state is said once on standard error, as step.said. No files here: the stand-in
// (stand_in_library.cpp) does what each step says.
#pragma once

#include "stand_in_exports.h"

#include <chrono>
#include <optional>
#include <string>

namespace tarvel::stand_in {

struct BoardEvent {
    enum class Kind {
        LookAgain, // the call opens the file the path names now, as looksAgain told it to
        Read,      // a read of the file had the lock and a state
        Write,     // so did a write
        LockHeld,  // another program held the lock for the whole wait
        Refused,   // the file, or the place for one, cannot be used
    };
    Kind kind;
    // For a read or a write, the file's path; for a held lock or a refusal, what was wrong, as
    // the error says it.
    std::string detail;

    static BoardEvent lookAgain() { return {Kind::LookAgain, {}}; }
    static BoardEvent read(const std::string& path) { return {Kind::Read, path}; }
    static BoardEvent write(const std::string& path) { return {Kind::Write, path}; }
    static BoardEvent lockHeld(const std::string& why) { return {Kind::LockHeld, why}; }
    static BoardEvent refused(const std::string& why) { return {Kind::Refused, why}; }
};

// What a call does after an event.
struct BoardStep {
    enum class File {
        Keep,   // the file held stays in use
        Open,   // the path is opened again, to be tried by this call
        GiveUp, // the file held goes, until the next look again
    };
    SimulatedBoardStatus next = SimulatedBoardStatus::Shared;
    File file = File::Keep;
    bool startsPrivateBoard = false; // the private board starts afresh, in the initial state
    std::string said;                // said once on standard error; empty when nothing is
};

class BoardConnection {
public:
    using Clock = std::chrono::steady_clock;

    explicit BoardConnection(SimulatedBoardStatus status = SimulatedBoardStatus::Shared,
                             std::string reason = {});

    SimulatedBoardStatus status() const { return status_; }
    // Why the board is Held or Private, as the error said it; empty while Shared.
    const std::string& reason() const { return reason_; }

    // Whether a call made at now, holding no file, looks again before it uses the board: the
    // first call does, and a private board's calls every LookAgainEvery.
    bool looksAgain(Clock::time_point now, bool holdsAFile) const;
    // How long a call's use of the file waits for the lock.
    std::chrono::milliseconds lockWait() const;

    // The transition: the step for event, now the connection's state.
    BoardStep on(const BoardEvent& event, Clock::time_point now = Clock::now());

private:
    SimulatedBoardStatus status_;
    std::string reason_;
    std::optional<Clock::time_point> lookedAt_;
};

} // namespace tarvel::stand_in
