#include "board_lines.h"

#include "registers.h"
#include "usage_error.h"

#include <algorithm>
#include <string>

namespace tarvel::io {

std::uint32_t checkBoard(const Driver& driver, std::uint32_t board) {
    const std::uint32_t count = driver.getNumCards();
    if (count == 0) {
        throw RunFailure("the ZELTIX driver sees no Tarvel Family board");
    }
    if (board >= count) {
        throw UsageError(
            "there is no board " + std::to_string(board) + ": the driver sees " +
            (count == 1 ? std::string("one board, board 0")
                        : std::to_string(count) + " boards, 0 to " + std::to_string(count - 1)));
    }
    return count;
}

PanelState readLineRegisters(const Driver& driver, std::uint32_t board,
                             const std::vector<Line>& lines) {
    const auto holds = [&](Line::Kind kind) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const Line& line) { return line.kind == kind; });
    };
    PanelState registers;
    if (holds(Line::Kind::IsoInput)) {
        registers.IsoInputs = static_cast<std::uint16_t>(driver.relInPort(board, IsoInputReg));
    }
    if (holds(Line::Kind::Lvttl)) {
        registers.LvttlBits = static_cast<std::uint8_t>(driver.relInPortB(board, LvttlDataReg));
    }
    return registers;
}

bool lineValue(const PanelState& registers, const Line& line) {
    return line.kind == Line::Kind::IsoInput
               ? lampLit(registers.IsoInputs, line.number)
               : lampLit(registers.LvttlBits,
                         LvttlLineBit.at(static_cast<std::size_t>(line.number)));
}

std::uint8_t writeLvttlLines(const Driver& driver, std::uint32_t board,
                             const std::vector<LineSetting>& settings) {
    auto byte = static_cast<std::uint8_t>(driver.relInPortB(board, LvttlDataReg));
    for (const LineSetting& setting : settings) {
        byte = lvttlByteWith(byte, LvttlLineBit.at(static_cast<std::size_t>(setting.line.number)),
                             setting.level);
    }
    driver.relOutPortB(board, LvttlDataReg, byte);
    return byte;
}

} // namespace tarvel::io
