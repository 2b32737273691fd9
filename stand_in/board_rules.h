// The simulated boards' state and their register rules, as plain values.
#pragma once

#include <cstdint>

namespace tarvel {
struct Line; // a line as the tools name it (line_grammar.h)
} // namespace tarvel

namespace tarvel::stand_in {

// How many boards the stand-in can report, each with lines of its own.
inline constexpr std::uint32_t MaxSimulatedBoards = 16;

// One board as a program sees it: how many boards the driver reports, and this board's lines.
struct BoardState {
    std::uint32_t boardCount = 1;
    std::uint16_t isoInputs = 0;   // levels applied to IN 0 to IN 15
    std::uint8_t lvttlOutside = 0; // levels applied from outside to the LVTTL lines' bits
    std::uint8_t lvttlData = 0;    // data register as last written
    std::uint8_t lvttlDir = 0;     // direction register as last written
    friend bool operator==(const BoardState&, const BoardState&) = default;
};

// Sets the level applied to line from outside: an isolated input's level, or the outside level
// of an LVTTL line, which the board reads while the line's group is set as input. Only
// zeltix-sim sets one: it is built into the library zeltix-sim links (outside_level.cpp), not
// into the stand-in.
void applyOutsideLevel(BoardState& state, const Line& line, bool high);

// What the LVTTL data register reads: for a group set as output the data last written, for a
// group set as input the outside levels, and the bits of no line as last written.
std::uint8_t lvttlLevels(const BoardState& state);

// What register offset of board board reads, state being that board's: a board the driver
// counts answers, every other board and offset reads 0.
std::uint32_t readRegister(const BoardState& state, std::uint32_t board, std::uint32_t offset);

// Writes to the data and direction registers of board board, state being that board's, when
// the driver counts it; every other write is ignored.
void writeRegister(BoardState& state, std::uint32_t board, std::uint32_t offset,
                   std::uint32_t value);

} // namespace tarvel::stand_in
