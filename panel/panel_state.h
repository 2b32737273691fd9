// What the panel shows: the inputs and LVTTL lines as last read from the board (or, without a
// board, as the LVTTL buttons last left them).
#pragma once

#include <cstdint>

namespace tarvel {

struct PanelState {
    std::uint16_t IsoInputs = 0; // bit n is IN n
    std::uint8_t LvttlBits = 0;  // the LVTTL data register's eight bits
};

// Whether the lamp whose Tag is tag shows "1" for word. Tags beyond the word's width read as
// 0; the shift count is taken modulo 32, so no Tag can shift past the word.
constexpr bool lampLit(std::uint32_t word, int tag) {
    return ((1u << (static_cast<unsigned>(tag) & 31u)) & word) != 0;
}

} // namespace tarvel
