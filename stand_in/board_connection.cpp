/*
 * Decides how each call moves between the shared, held and private states, touching no file
 * itself. A caller asks looksAgain, then lockWait, and reports what happened to on, which changes
 * the status and returns the step to carry out. LookAgain leaves the status alone, so the event
 * that follows it is judged against the status from before the look.
 */
#include "board_connection.h"

#include "state_format.h"
#include "wait_policy.h"

#include <utility>

namespace tarvel::stand_in {

BoardConnection::BoardConnection(SimulatedBoardStatus status, std::string reason)
    : status_(status)
    , reason_(std::move(reason)) {}

bool BoardConnection::looksAgain(Clock::time_point now, bool holdsAFile) const {
    if (holdsAFile) {
        return false;
    }
    // Only a private board waits out the interval: without a file, a Shared or Held connection
    // looks at once.
    return status_ != SimulatedBoardStatus::Private || !lookedAt_ ||
           now - *lookedAt_ >= LookAgainEvery;
}

std::chrono::milliseconds BoardConnection::lockWait() const {
    return status_ == SimulatedBoardStatus::Shared ? DriverCallWait : LockKnownHeldWait;
}

BoardStep BoardConnection::on(const BoardEvent& event, Clock::time_point now) {
    using Status = SimulatedBoardStatus;
    BoardStep step;
    switch (event.kind) {
    case BoardEvent::Kind::LookAgain:
        // Set before the outcome is known, so a look that fails also starts the interval anew.
        lookedAt_ = now;
        step.next = status_;
        step.file = BoardStep::File::Open;
        break;
    case BoardEvent::Kind::Read:
    case BoardEvent::Kind::Write:
        if (status_ == Status::Held) {
            step.said = "the simulated board's state file " +
                        quoted(std::filesystem::path(event.detail)) + " is free again";
        } else if (status_ == Status::Private) {
            step.said = "using the simulated board's state file " +
                        quoted(std::filesystem::path(event.detail)) + " again";
        }
        step.next = Status::Shared;
        reason_.clear();
        break;
    case BoardEvent::Kind::LockHeld:
        if (status_ == Status::Private) {
            // A look again that found the lock held: still private, and the file is looked at
            // again at the next look.
            step.next = Status::Private;
            // reason_ is left alone, so it still says why the board is private rather than that
            // the lock was held.
            step.file = BoardStep::File::GiveUp;
            break;
        }
        if (status_ == Status::Shared) {
            step.said = event.detail + "; answering from the state last read";
        }
        step.next = Status::Held;
        reason_ = event.detail;
        break;
    case BoardEvent::Kind::Refused:
        // A refusal while already private says nothing and keeps what was written to the private
        // board; only the reason is replaced.
        if (status_ != Status::Private) {
            step.said = event.detail + "; using a private simulated board";
            step.startsPrivateBoard = true;
        }
        step.next = Status::Private;
        step.file = BoardStep::File::GiveUp;
        reason_ = event.detail;
        break;
    }
    status_ = step.next;
    return step;
}

} // namespace tarvel::stand_in
