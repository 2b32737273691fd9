// The user's two commands: drive one LVTTL line, and set the groups' directions.
#pragma once

#include "driver.h"
#include "panel_state.h"

#include <cstdint>

namespace tarvel {

enum class LineLevel { Low, High };

// The LVTTL data byte with the bit of tag set to level; only tags 0 to 7 select a bit.
std::uint8_t lvttlByteWith(std::uint8_t lvttlBits, int tag, LineLevel level);

// Drives the line whose bit is tag: writes the whole data byte to the board, or, without a
// board, stores it in the state. Either way the state then holds the byte, so a second click
// before the next poll builds on the first instead of undoing it.
void driveLvttlLine(const Driver& driver, std::uint32_t cardIndex, PanelState& state, int tag,
                    LineLevel level);

// The direction byte: bit g set makes LVTTL group g an output.
std::uint8_t lvttlDirectionByte(bool group0Output, bool group1Output);

// Writes the directions the toggles show; nothing without a board.
void writeLvttlDirections(const Driver& driver, std::uint32_t cardIndex, bool group0Output,
                          bool group1Output);

} // namespace tarvel
