// What every command of tarvel-io does alike while it runs: the driver it calls, checked where
// the environment can tell trouble, the end of its output, and the late polls it tells of.
#pragma once

#include "board_write_lock.h"
#include "checked_driver.h"
#include "driver.h"
#include "duration.h"
#include "output_format.h"
#include "poll_schedule.h"
#include "run_tool.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace tarvel::io {

inline constexpr const char* Tool = "tarvel-io";

extern const char* const IoVersion;

// The environment's driver, checked after every call where the environment has a check. A
// command that changes the board holds the write lock for as long as it lives, across its
// reads and its writes, where the environment has a lock.
class BoardAccess {
public:
    enum class Use { Read, Write };

    explicit BoardAccess(const ToolEnvironment& environment, Use use = Use::Read);
    BoardAccess(const BoardAccess&) = delete;
    BoardAccess& operator=(const BoardAccess&) = delete;
    ~BoardAccess();

    const Driver& driver() const { return checked_ ? checked_->driver() : plain_; }

    // The board given, board 0 when none is, once the driver counts it: asked before anything
    // is read or written. Throws RunFailure, in the tools' shared words, when it does not.
    std::uint32_t countedBoard(std::optional<std::uint32_t> board) const;

private:
    Driver plain_;
    std::optional<CheckedDriver> checked_;
    std::unique_ptr<BoardWriteLock> writing_;
};

OutputStyle outputStyle(bool json);

// A command's end: status, unless its standard output was lost.
int finished(const ToolEnvironment& environment, int status);

// "2 of 10 polls ran late, more than 100ms after they were due".
std::string latePollsText(const PollSummary& summary, Duration interval);

// Says on standard error how many polls ran late, if any did.
void reportLatePolls(const PollSummary& summary, Duration interval, std::ostream& err);

} // namespace tarvel::io
