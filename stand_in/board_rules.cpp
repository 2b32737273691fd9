/*
 * Answers register reads and writes from the BoardState passed in, keeping nothing between calls.
 * Both directions check boardPresent first, and a data read is put together group by group from
 * the direction register.
 */
#include "board_rules.h"

#include "registers.h"

namespace tarvel::stand_in {

namespace {
// The second bound matters when boardCount exceeds the maximum: with a count of 20, board 16 is
// still absent.
bool boardPresent(const BoardState& state, std::uint32_t board) {
    return board < state.boardCount && board < MaxSimulatedBoards;
}
} // namespace

std::uint8_t lvttlLevels(const BoardState& state) {
    auto levels = static_cast<std::uint8_t>(state.lvttlData & LvttlUnusedBits);
    for (int group = 0; group < LvttlGroupCount; ++group) {
        const bool output = lvttlGroupIsOutput(state.lvttlDir, group);
        const std::uint8_t source = output ? state.lvttlData : state.lvttlOutside;
        // The mask keeps each group to its own bits, so groups with different directions combine
        // without disturbing one another.
        levels |= static_cast<std::uint8_t>(source & LvttlGroupDataBits[group]);
    }
    return levels;
}

std::uint32_t readRegister(const BoardState& state, std::uint32_t board, std::uint32_t offset) {
    if (!boardPresent(state, board)) {
        return 0;
    }
    switch (offset) {
    case IsoInputReg:
        return state.isoInputs;
    case LvttlDataReg:
        return lvttlLevels(state);
    default:
        return 0; // the direction register is write-only
    }
}

void writeRegister(BoardState& state, std::uint32_t board, std::uint32_t offset,
                   std::uint32_t value) {
    if (!boardPresent(state, board)) {
        return;
    }
    // Keeps the low eight bits only: 0x1FF is stored as 0xFF.
    const auto byte = static_cast<std::uint8_t>(value);
    if (offset == LvttlDataReg) {
        state.lvttlData = byte;
    } else if (offset == LvttlDirReg) {
        state.lvttlDir = byte;
    }
}

} // namespace tarvel::stand_in
