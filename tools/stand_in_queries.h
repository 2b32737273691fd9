// The stand-in ZELTIX library's answer of the direction last written, beyond the board maker's
// four functions, for tools that look it up by name: a board maker's library has none of it.
// Its other exports, by which a tool tells the simulated board apart and whether its answers
// are the board's, are in simulated_board_status.h.
#pragma once

#include "ZELTIX.h"

#include <cstdint>

namespace tarvel {

// std::uint32_t ZeltixSimulatedLvttlDirection(std::uint32_t card): the byte last written to
// the direction register (LvttlDirReg) of board card, in the low 8 bits, which the board
// itself never gives back; DirectionUnknown when the driver does not count that board, or the
// stand-in cannot use the board's state file and so cannot tell what another program wrote.
inline constexpr const char* SimulatedLvttlDirectionExport = "ZeltixSimulatedLvttlDirection";
using SimulatedLvttlDirectionFunction = std::uint32_t(ZELTIX_CALL*)(std::uint32_t card);
inline constexpr std::uint32_t DirectionUnknown = 0xFFFFFFFF;

} // namespace tarvel
