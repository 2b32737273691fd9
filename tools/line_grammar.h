// The words both command-line tools take for the board's lines, their levels and the LVTTL
// groups' directions, and the message for a board that is not there, so that a script written
// for one tool reads the same to the other.
//
// Lines: "IN" or "LVTTL" and the line's number, in any case, run together or parted by one
// blank or one underscore: "IN3", "in3", "IN 3", "IN_3", "LVTTL0", "lvttl_0", "Lvttl 0". A bare
// number is no line: a command that takes a number for a line (zeltix-sim's "input 3 on") says
// so itself. lineName() gives the name as the window shows it ("IN 3"), signalName() the same
// without the blank ("IN_3"), for files whose names cannot hold one.
//
// Levels: "1", "on" or "high" for 1, "0", "off" or "low" for 0, in any case.
// Directions: "out" or "output", "in" or "input", in any case.
//
// Each argument function gives the value, or none having set error to what was wrong and what
// would be accepted, naming the argument as what ("the level of LVTTL 0"), in the words of
// numberArgument (command_line.h). The tools print it as "TOOL: REASON" and exit ExitUsage.
#pragma once

#include "command_line.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

struct Line {
    enum class Kind { IsoInput, Lvttl };
    Kind kind = Kind::IsoInput;
    int number = 0; // n of IN n (0 to 15) or of LVTTL n (0 to 3)
    friend bool operator==(const Line&, const Line&) = default;
};

enum class Direction { Input, Output };

// "IN 3", "LVTTL 2".
std::string lineName(const Line& line);
// "IN_3", "LVTTL_2".
std::string signalName(const Line& line);

// Every line, in the order the window shows them: IN 0 to IN 15, then LVTTL 0 to LVTTL 3.
std::vector<Line> allLines();

// The line text names. Otherwise error says which lines there are: for
// text of no line's form, "unknown line "TEXT": the lines are IN 0 to IN 15 and LVTTL 0 to
// LVTTL 3"; for a number past the last, "there is no line IN 16: the isolated inputs are IN 0
// to IN 15".
std::optional<Line> lineArgument(std::string_view text, std::string& error);

// Whether text has a line's form, "IN" or "LVTTL", a blank or an underscore or neither, and
// decimal digits, whatever the number: for a reader of other programs' files, which skips
// names of its own ("clk") but must not skip a line that is not on the board ("IN_16").
bool hasLineForm(std::string_view text);

// true for 1, false for 0.
std::optional<bool> levelArgument(std::string_view text, std::string_view what, std::string& error);

std::optional<Direction> directionArgument(std::string_view text, std::string_view what,
                                           std::string& error);

// "IN" "3" as one "IN 3": a line's name typed with its blank and without quotes arrives as two
// arguments. A word "IN" or "LVTTL" (any case) is joined to the one after it; the rest are
// kept as they are.
std::vector<std::string> joinSplitLineNames(const std::vector<std::string>& words);

// A board that the driver does not see is a failure while running, ExitFailure, whatever the
// number of boards it sees. Says so: "there is no board 1: the driver sees one board, board 0",
// "... sees 3 boards, 0 to 2", "... sees no board".
inline constexpr int ExitNoSuchBoard = ExitFailure;
std::string noSuchBoard(std::uint32_t board, std::uint32_t boardCount);

} // namespace tarvel
