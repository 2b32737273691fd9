#include "board_rules.h"

#include "registers.h"

#include <type_traits>

namespace tarvel::stand_in {

namespace {
bool boardPresent(const BoardState& state, std::uint32_t card) {
    return card < state.boardCount && card < MaxSimulatedBoards;
}
} // namespace

void applyOutsideLevel(BoardState& state, const Line& line, bool high) {
    const auto set = [&](auto& word, unsigned bit) {
        using Word = std::remove_reference_t<decltype(word)>;
        const auto mask = static_cast<Word>(1u << bit);
        word = static_cast<Word>(high ? word | mask : word & ~mask);
    };
    if (line.kind == Line::Kind::IsoInput) {
        set(state.isoInputs, static_cast<unsigned>(line.number));
    } else {
        set(state.lvttlOutside, static_cast<unsigned>(LvttlLineBit[line.number]));
    }
}

std::uint8_t lvttlLevels(const BoardState& state) {
    auto levels = static_cast<std::uint8_t>(state.lvttlData & LvttlUnusedBits);
    for (int group = 0; group < LvttlGroupCount; ++group) {
        const bool output = lvttlGroupIsOutput(state.lvttlDir, group);
        const std::uint8_t source = output ? state.lvttlData : state.lvttlOutside;
        levels |= static_cast<std::uint8_t>(source & LvttlGroupDataBits[group]);
    }
    return levels;
}

std::uint32_t readRegister(const BoardState& state, std::uint32_t card, std::uint32_t offset) {
    if (!boardPresent(state, card)) {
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

void writeRegister(BoardState& state, std::uint32_t card, std::uint32_t offset, std::uint32_t value) {
    if (!boardPresent(state, card)) {
        return;
    }
    const auto byte = static_cast<std::uint8_t>(value);
    if (offset == LvttlDataReg) {
        state.lvttlData = byte;
    } else if (offset == LvttlDirReg) {
        state.lvttlDir = byte;
    }
}

std::uint64_t packLines(const BoardState& state) {
    return std::uint64_t{state.isoInputs} | std::uint64_t{state.lvttlOutside} << 16 |
           std::uint64_t{state.lvttlData} << 24 | std::uint64_t{state.lvttlDir} << 32;
}

void unpackLines(std::uint64_t word, BoardState& state) {
    state.isoInputs = static_cast<std::uint16_t>(word);
    state.lvttlOutside = static_cast<std::uint8_t>(word >> 16);
    state.lvttlData = static_cast<std::uint8_t>(word >> 24);
    state.lvttlDir = static_cast<std::uint8_t>(word >> 32);
}

} // namespace tarvel::stand_in
