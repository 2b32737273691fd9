// The command line of zeltix-sim: what the user asked for, checked completely before the
// state file is opened, so a mistyped command changes nothing.
#pragma once

#include "board_rules.h"
#include "deadline_clock.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::stand_in {
class StateFile;
}

namespace tarvel::zeltix_sim {

struct Command {
    enum class Kind { Show, Help, Version, Boards, Inputs, Input, Lvttl, Play, Reset };
    Kind kind = Kind::Show;
    std::uint32_t value = 0; // the board count, the inputs' word, or the line's number
    bool on = false;         // for one input or one LVTTL line
    // The board whose lines are shown or set, given with --board; board 0 without it.
    std::optional<std::uint32_t> board;
    std::string file;   // the recording that play plays
    double speed = 1.0; // and how fast
    bool loop = false;  // and whether over and over
};

struct ParsedCommand {
    std::optional<Command> command;
    std::string error; // set when command is not
};

// args excludes the program's name.
ParsedCommand parseCommand(const std::vector<std::string>& args);

void applyCommand(const Command& command, stand_in::StateFile& state);

// Throws, saying so, for a board given with --board that the driver does not count, as
// tarvel-io refuses one. Without --board, board 0 is used, counted or not. board is the state
// of the board the command names.
void checkCounted(const Command& command, const stand_in::BoardState& board);

// The state of board board as "Name: value" lines, easy to read and to grep.
std::string describeState(const stand_in::BoardState& state, std::uint32_t board = 0);

extern const char* const UsageText;

// Runs the tool, out being its standard output, with clock for what keeps to deadlines:
// ExitSuccess when done; ExitFailure when the state cannot be used, a recording cannot be
// played, or out cannot be written; ExitUsage for bad arguments.
int runSimTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               DeadlineClock& clock);

} // namespace tarvel::zeltix_sim
