// The lines on the board, through the driver table: which board, the lines' values, and the
// writes that drive the LVTTL lines and set the groups' directions.
#pragma once

#include "driver.h"
#include "line_names.h"
#include "lvttl_commands.h"
#include "registers.h"

#include <cstdint>
#include <vector>

namespace tarvel::io {

struct LineSetting {
    Line line;
    LineLevel level = LineLevel::Low;
    friend bool operator==(const LineSetting&, const LineSetting&) = default;
};

// The two line registers as one read of them left them: a register that was not read is 0.
struct LineRegisters {
    std::uint16_t isoInputs = 0;
    std::uint8_t lvttlBits = 0;
};

// Counts the boards and gives the count, once board is known to be one of them. Throws
// RunFailure, in the tools' shared words, when the driver sees fewer than board + 1, none
// included.
std::uint32_t checkBoard(const Driver& driver, std::uint32_t board);

// Reads each register that holds one of lines once, the isolated inputs first as the panel
// does; a register that holds none of them is not read, and stays 0 in the result.
LineRegisters readLineRegisters(const Driver& driver, std::uint32_t board,
                                const std::vector<Line>& lines);

bool lineValue(const LineRegisters& registers, const Line& line);

// The values of lines, in their order, from one readLineRegisters.
std::vector<bool> readLineValues(const Driver& driver, std::uint32_t board,
                                 const std::vector<Line>& lines);

// The lines that settings name, in their order.
std::vector<Line> linesOf(const std::vector<LineSetting>& settings);

// One read and one write of the LVTTL data register: the settings' bits set or cleared, and
// every other bit, of the other lines and of no line, written back as it was read. Gives the
// byte written.
std::uint8_t writeLvttlLines(const Driver& driver, std::uint32_t board,
                             const std::vector<LineSetting>& settings);

} // namespace tarvel::io
