/*
 * Gives commands their way to the board and their common ending. BoardAccess picks the plain or
 * the checked driver once, at construction, and driver() hands out that choice from then on. A
 * writing command also takes the lock there, before its first call to the driver.
 */
#include "command_run.h"

#include "board_lines.h"
#include "command_line.h"

#include <ostream>

namespace tarvel::io {

const char* const IoVersion = TARVEL_IO_VERSION;

BoardAccess::BoardAccess(const ToolEnvironment& environment, Use use)
    : plain_(environment.driver) {
    if (environment.boardTrouble) {
        // Built in place, since the checked table points at its own object and so cannot be copied
        // or moved in.
        checked_.emplace(environment.driver, environment.boardTrouble);
    }
    if (use == Use::Write && environment.lockForWrite) {
        writing_ = environment.lockForWrite();
    }
}

BoardAccess::~BoardAccess() = default;

std::uint32_t BoardAccess::countedBoard(std::optional<std::uint32_t> board) const {
    // Goes through driver(), so the count is itself checked for trouble. Board 0 is judged too
    // when no board was given.
    checkBoard(driver(), board.value_or(0));
    return board.value_or(0);
}

OutputStyle outputStyle(bool json) {
    return json ? OutputStyle::Json : OutputStyle::Text;
}

int finished(const ToolEnvironment& environment, int status) {
    return finishOutput(environment.out, environment.err, Tool, status);
}

std::string latePollsText(const PollSummary& summary, Duration interval) {
    return std::to_string(summary.late) + " of " + std::to_string(summary.polls) +
           " polls ran late, more than " + durationText(interval) + " after they were due";
}

void reportLatePolls(const PollSummary& summary, Duration interval, std::ostream& err) {
    if (summary.late > 0) {
        err << Tool << ": " << latePollsText(summary, interval) << '\n';
    }
}

} // namespace tarvel::io
