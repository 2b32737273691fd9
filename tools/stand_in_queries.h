// What the stand-in ZELTIX library, the simulated board, answers beyond the board maker's four
// functions, for tools that look it up by name: a board maker's library has none of it, and a
// tool asks it nothing that it does not export.
#pragma once

#include "ZELTIX.h"

#include <cstdint>

namespace tarvel {

// Exported by the stand-in alone, never called: that the library is the simulated board.
inline constexpr const char* SimulatedBoardExport = "ZeltixSimulatedBoard";

// std::uint32_t ZeltixSimulatedLvttlDirection(std::uint32_t card): the byte last written to
// the direction register (LvttlDirReg) of board card, in the low 8 bits, which the board
// itself never gives back; DirectionUnknown when the driver does not count that board, or the
// stand-in cannot use the board's state file and so cannot tell what another program wrote.
inline constexpr const char* SimulatedLvttlDirectionExport = "ZeltixSimulatedLvttlDirection";
using SimulatedLvttlDirectionFunction = std::uint32_t(ZELTIX_CALL*)(std::uint32_t card);
inline constexpr std::uint32_t DirectionUnknown = 0xFFFFFFFF;

} // namespace tarvel
