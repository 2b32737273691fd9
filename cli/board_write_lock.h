// A lock of tarvel-io's own, held around the read and the write of a command that changes the
// board, so that two such commands run at once never undo each other's change. It is the
// tool's, not the driver's, so it holds whichever ZELTIX library serves the calls.
#pragma once

#include <chrono>
#include <memory>

namespace tarvel::io {

// How long a command waits for another tarvel-io to finish its change: a change is a few
// driver calls, each of which waits a fraction of a second at most.
inline constexpr std::chrono::milliseconds BoardWriteLockWait{2000};

class BoardWriteLock {
public:
    BoardWriteLock() = default;
    BoardWriteLock(const BoardWriteLock&) = delete;
    BoardWriteLock& operator=(const BoardWriteLock&) = delete;
    virtual ~BoardWriteLock() = default;
};

// Takes the lock, shared by every tarvel-io of this user, waiting BoardWriteLockWait at most.
// Throws RunFailure, saying why, when it cannot be had.
std::unique_ptr<BoardWriteLock> takeBoardWriteLock();

} // namespace tarvel::io
