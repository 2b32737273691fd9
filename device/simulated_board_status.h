// What the stand-in ZELTIX library exports beyond the board maker's four functions, for a tool
// that must not report a private board's answers as the board's. Looked up by name in the
// library bound, never linked against, so that the board maker's library, which has none of
// it, still serves.
#pragma once

#include "ZELTIX.h"

#include <cstdint>

namespace tarvel {

// Whether the stand-in's last call reached the simulated board's state file.
enum class SimulatedBoardStatus : std::uint32_t {
    Shared = 0,  // it did
    Held = 1,    // another program held the file's lock: the answer is the state last read
    Private = 2, // the file cannot be used: the answer is a private board's
};

// std::uint32_t ZELTIX_CALL ZeltixSimulatedBoardStatus(char* reason, std::uint32_t size):
// gives the status of the last call, and for any but Shared writes why into reason, at most
// size bytes with the terminating 0.
inline constexpr const char* SimulatedBoardStatusExport = "ZeltixSimulatedBoardStatus";
using SimulatedBoardStatusFunction = std::uint32_t(ZELTIX_CALL*)(char* reason, std::uint32_t size);

} // namespace tarvel
