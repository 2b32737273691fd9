// What the stand-in ZELTIX library exports beyond the board maker's four functions: by which a
// tool tells the simulated board apart, whether its answers are the board's, and the direction
// last written, which no board gives back. Looked up by name in the library bound, never linked
// against, so that the board maker's library, which has none of it, still serves.
#pragma once

#include "ZELTIX.h"

#include <cstdint>

namespace tarvel {

// void ZELTIX_CALL ZeltixSimulatedBoard(): does nothing; the stand-in alone has it.
inline constexpr const char* SimulatedBoardExport = "ZeltixSimulatedBoard";

// Whether the stand-in's last call reached the simulated board's state file.
enum class SimulatedBoardStatus : std::uint32_t {
    Shared = 0,  // it did
    Held = 1,    // another program held the file's lock: the answer is the state last read
    Private = 2, // the file cannot be used: the answer is a private board's
};

// std::uint32_t ZELTIX_CALL ZeltixSimulatedBoardStatus(char* reason, std::uint32_t size):
// gives the status of the last call, and for any but Shared writes why into reason, at most
// size bytes with the terminating 0; with size 0 it gives the status alone.
inline constexpr const char* SimulatedBoardStatusExport = "ZeltixSimulatedBoardStatus";
using SimulatedBoardStatusFunction = std::uint32_t(ZELTIX_CALL*)(char* reason, std::uint32_t size);

// std::uint32_t ZELTIX_CALL ZeltixSimulatedLvttlDirection(std::uint32_t card): the byte last
// written to the direction register (LvttlDirReg) of board card, in the low 8 bits;
// DirectionUnknown when the driver does not count that board, or the stand-in cannot use the
// board's state file and so cannot tell what another program wrote.
inline constexpr const char* SimulatedLvttlDirectionExport = "ZeltixSimulatedLvttlDirection";
using SimulatedLvttlDirectionFunction = std::uint32_t(ZELTIX_CALL*)(std::uint32_t card);
inline constexpr std::uint32_t DirectionUnknown = 0xFFFFFFFF;

} // namespace tarvel
