/*
 * Steps shared by the commands between reading their line and giving an exit status. Bad words end
 * in UsageError, which runSimTool turns into ExitUsage, while a board that is not counted ends in
 * a runtime_error and so ExitFailure.
 */
#include "sim_run.h"

#include "board_option.h"
#include "command_line.h"
#include "line_grammar.h"

#include <stdexcept>

namespace tarvel::zeltix_sim {

int finished(const SimEnvironment& environment, int status) {
    return finishOutput(environment.out, environment.err, SimTool, status);
}

std::vector<std::string> commandArguments(const CommandLine& line, const CommandEntry& command,
                                          std::size_t count) {
    std::vector<std::string> words = joinSplitLineNames(line.operands);
    // Counted after the joining, so "input IN 3 on" has two arguments here, not three.
    if (words.size() != count) {
        const bool onOneBoard = command.word.option(BoardOptionShape.name) != nullptr;
        throw UsageError("usage: zeltix-sim " + std::string(onOneBoard ? "[--board N] " : "") +
                         std::string(command.word.name) + std::string(command.arguments));
    }
    return words;
}

std::uint32_t number32Argument(std::string_view text, std::uint64_t max, std::string_view what) {
    // The cast loses nothing only while max itself fits in 32 bits.
    return static_cast<std::uint32_t>(usageNumber(text, 0, max, what));
}

void checkCounted(std::optional<std::uint32_t> board, const stand_in::BoardState& lines) {
    // Boards are numbered from 0: with a count of 2, board 1 passes and board 2 is refused. With a
    // count of 0, even --board 0 is refused.
    if (board && *board >= lines.boardCount) {
        throw std::runtime_error(noSuchBoard(*board, lines.boardCount) +
                                 "; \"zeltix-sim boards N\" sets how many it sees");
    }
}

void changeBoard(stand_in::StateFile& state, std::optional<std::uint32_t> board,
                 const std::function<void(stand_in::BoardState&)>& change) {
    state.updateLines(
        [&](stand_in::BoardState& lines) {
            // Comes first, so that a refused board throws before change has touched a line.
            checkCounted(board, lines);
            change(lines);
        },
        board.value_or(0));
}

} // namespace tarvel::zeltix_sim
