// What the commands of zeltix-sim do alike: their arguments counted against their usage, their
// numbers judged, the board they name checked and changed, and the end of their output.
#pragma once

#include "board_rules.h"
#include "command_line.h"
#include "line_grammar.h"
#include "sim_commands.h"
#include "state_file.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::zeltix_sim {

inline constexpr const char* SimTool = "zeltix-sim";

// A command's end: status, unless its standard output was lost.
int finished(const SimEnvironment& environment, int status);

// The command's operands, a line's name typed in two words joined into one. Throws UsageError,
// "usage: zeltix-sim [--board N] input N|LINE LEVEL", unless there are count of them.
std::vector<std::string> commandArguments(const CommandLine& line, const CommandEntry& command,
                                          std::size_t count);

// A number argument within 0..max. Throws UsageError naming it as what.
std::uint32_t number32Argument(std::string_view text, std::uint64_t max, std::string_view what);

// Throws, saying so, for a board given with --board that the driver does not count, as
// tarvel-io refuses one. Without --board, board 0 is used, counted or not. lines is the state
// of the board the command names.
void checkCounted(std::optional<std::uint32_t> board, const stand_in::BoardState& lines);

// Changes the lines of board (0 when none is given), checked in the same step as the change,
// so that the count cannot change in between.
void changeBoard(stand_in::StateFile& state, std::optional<std::uint32_t> board,
                 const std::function<void(stand_in::BoardState&)>& change);

} // namespace tarvel::zeltix_sim
