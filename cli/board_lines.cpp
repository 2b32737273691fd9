/*
 * Reads and drives a board's lines through the driver's register calls. For reading, the kinds of
 * line asked for decide which registers are fetched, and each value is then picked out of that one
 * snapshot. Writing edits a byte just read. The board number goes to the driver unchecked here
 * except in checkBoard, so that call comes first.
 */
#include "board_lines.h"

#include "line_grammar.h"
#include "registers.h"
#include "usage_error.h"

#include <algorithm>
#include <string>

namespace tarvel::io {

std::uint32_t checkBoard(const Driver& driver, std::uint32_t board) {
    const std::uint32_t count = driver.getNumCards();
    // Boards count from 0: with a count of 1 only board 0 passes, and with 0 none does.
    if (board >= count) {
        throw RunFailure(noSuchBoard(board, count));
    }
    return count;
}

LineRegisters readLineRegisters(const Driver& driver, std::uint32_t board,
                                const std::vector<Line>& lines) {
    const auto holds = [&](Line::Kind kind) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const Line& line) { return line.kind == kind; });
    };
    LineRegisters registers;
    if (holds(Line::Kind::IsoInput)) {
        registers.isoInputs = static_cast<std::uint16_t>(driver.relInPort(board, IsoInputReg));
    }
    if (holds(Line::Kind::Lvttl)) {
        registers.lvttlBits = static_cast<std::uint8_t>(driver.relInPortB(board, LvttlDataReg));
    }
    return registers;
}

bool lineValue(const LineRegisters& registers, const Line& line) {
    // An isolated input's number is its bit; an LVTTL line's bit comes from a table, whose at()
    // throws for a number outside it.
    return line.kind == Line::Kind::IsoInput
               ? lampLit(registers.isoInputs, line.number)
               : lampLit(registers.lvttlBits,
                         LvttlLineBit.at(static_cast<std::size_t>(line.number)));
}

std::vector<bool> readLineValues(const Driver& driver, std::uint32_t board,
                                 const std::vector<Line>& lines) {
    const LineRegisters registers = readLineRegisters(driver, board, lines);
    std::vector<bool> values(lines.size());
    std::transform(lines.begin(), lines.end(), values.begin(),
                   [&](const Line& line) { return lineValue(registers, line); });
    return values;
}

std::vector<Line> linesOf(const std::vector<LineSetting>& settings) {
    std::vector<Line> lines(settings.size());
    std::transform(settings.begin(), settings.end(), lines.begin(),
                   [](const LineSetting& setting) { return setting.line; });
    return lines;
}

std::uint8_t writeLvttlLines(const Driver& driver, std::uint32_t board,
                             const std::vector<LineSetting>& settings) {
    // No lock is taken here: a change made by another program between this read and the write
    // below would be lost, so the caller holds the BoardWriteLock.
    auto byte = static_cast<std::uint8_t>(driver.relInPortB(board, LvttlDataReg));
    for (const LineSetting& setting : settings) {
        // Each setting builds on the byte before it, so for a line named twice the last level
        // wins.
        byte = lvttlByteWith(byte, LvttlLineBit.at(static_cast<std::size_t>(setting.line.number)),
                             setting.level);
    }
    driver.relOutPortB(board, LvttlDataReg, byte);
    return byte;
}

} // namespace tarvel::io
