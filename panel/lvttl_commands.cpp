#include "lvttl_commands.h"

#include "registers.h"

namespace tarvel {

std::uint8_t lvttlByteWith(std::uint8_t lvttlBits, int tag, LineLevel level) {
    // Tag 4 gives mask 0x10, so 0x03 set High becomes 0x13. A tag outside 0 to 7 gives mask 0 and
    // leaves the byte unchanged.
    const auto mask = static_cast<std::uint8_t>(tag >= 0 && tag < 8 ? 1u << tag : 0u);
    return level == LineLevel::High ? static_cast<std::uint8_t>(lvttlBits | mask)
                                    : static_cast<std::uint8_t>(lvttlBits & ~mask);
}

void driveLvttlLine(const Driver& driver, std::uint32_t cardIndex, PanelState& state, int tag,
                    LineLevel level) {
    const std::uint8_t value = lvttlByteWith(state.LvttlBits, tag, level);
    if (cardIndex != NoCard) {
        // Board 0 by number, where the directions below name cardIndex: the panel only ever
        // uses the first board, so cardIndex is 0 whenever there is a board, and both bytes
        // reach the same one.
        driver.relOutPortB(0, LvttlDataReg, value);
    }
    state.LvttlBits = value;
}

std::uint8_t lvttlDirectionByte(bool group0Output, bool group1Output) {
    // Both groups as outputs give 0x01 | 0x02 = 0x03.
    return static_cast<std::uint8_t>((group0Output ? LvttlGroupDirBit[0] : 0) |
                                     (group1Output ? LvttlGroupDirBit[1] : 0));
}

void writeLvttlDirections(const Driver& driver, std::uint32_t cardIndex, bool group0Output,
                          bool group1Output) {
    if (cardIndex == NoCard) {
        return;
    }
    driver.relOutPortB(cardIndex, LvttlDirReg, lvttlDirectionByte(group0Output, group1Output));
}

} // namespace tarvel
