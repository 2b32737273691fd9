/*
 * Prints the board count and the state of one board, which it does not change. runShow loads the
 * state once, refuses a board that is not counted, and passes that same copy to describeState,
 * which turns it into text without touching the file.
 */
#include "show_command.h"

#include "board_option.h"
#include "registers.h"
#include "sim_run.h"
#include "state_file.h"

#include <optional>
#include <ostream>
#include <sstream>

namespace tarvel::zeltix_sim {

namespace {

struct ShowRequest {
    std::optional<std::uint32_t> board;
};

constexpr Option<ShowRequest> ShowCommandOptions[] = {boardOption<ShowRequest>()};

int runShow(const CommandLine& line, const SimEnvironment& environment) {
    ShowRequest request;
    takeOptions(line, ShowCommandOptions, request);
    commandArguments(line, ShowCommand, 0);

    const auto path = stand_in::defaultStatePath();
    const stand_in::StateFile state = stand_in::StateFile::openFile(path);
    const std::uint32_t board = request.board.value_or(0);
    const stand_in::BoardState shown = state.load(board);
    // Checked before anything is printed, so a refused board leaves no half-finished report on the
    // output.
    checkCounted(request.board, shown);
    environment.out << "State file: " << path.string() << '\n' << describeState(shown, board);
    return finished(environment, ExitSuccess);
}

} // namespace

std::string describeState(const stand_in::BoardState& state, std::uint32_t board) {
    std::ostringstream text;
    // A stream of its own keeps the hex base and zero fill from sticking to text. The width holds
    // for the next item alone, so it is set after "0x" has gone out: hex(2, 4) gives "0x0002".
    // Taking unsigned makes a std::uint8_t print as a number, not as a character.
    const auto hex = [](unsigned value, int digits) {
        std::ostringstream out;
        out << "0x" << std::hex << std::uppercase;
        out.width(digits);
        out.fill('0');
        out << value;
        return out.str();
    };
    const auto bit = [](unsigned word, int n) {
        return (word >> n) & 1u;
    };
    text << "Boards: " << state.boardCount << '\n';
    text << "Board shown: " << board << '\n';
    text << "Isolated inputs: " << hex(state.isoInputs, 4) << '\n';
    for (int n = 0; n < IsoInputCount; ++n) {
        text << "  IN " << n << ": " << bit(state.isoInputs, n) << '\n';
    }
    const std::uint8_t levels = stand_in::lvttlLevels(state);
    text << "LVTTL levels read: " << hex(levels, 2) << '\n';
    for (int line = 0; line < LvttlLineCount; ++line) {
        const int group = lvttlGroupOfLine(line);
        // A line's bit comes from the table, not from its number; the levels read, applied outside
        // and written all keep the line at that same bit. The direction goes by group.
        const int lineBit = LvttlLineBit[line];
        const bool output = lvttlGroupIsOutput(state.lvttlDir, group);
        text << "  LVTTL " << line << ": " << bit(levels, lineBit) << " (group " << group << ' '
             << (output ? "output" : "input") << ", outside " << bit(state.lvttlOutside, lineBit)
             << ", written " << bit(state.lvttlData, lineBit) << ")\n";
    }
    text << "LVTTL data written: " << hex(state.lvttlData, 2) << '\n';
    text << "LVTTL direction written: " << hex(state.lvttlDir, 2) << '\n';
    for (int group = 0; group < LvttlGroupCount; ++group) {
        text << "  group " << group << ": "
             << (lvttlGroupIsOutput(state.lvttlDir, group) ? "output" : "input") << '\n';
    }
    return text.str();
}

const CommandEntry ShowCommand{.word = {.name = "show", .option = &optionIn<ShowCommandOptions>},
                               .run = &runShow};

} // namespace tarvel::zeltix_sim
