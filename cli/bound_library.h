// Which ZELTIX library the program is bound to, as the loader found it, and whether it is this
// tree's stand-in, the simulated board.
#pragma once

#include "simulated_board_status.h"
#include "stand_in_queries.h"

#include <string>

namespace tarvel::io {

// Exported by the stand-in alone. Looked up, never called, so that telling the two apart
// asks nothing of a board maker's library.
inline constexpr const char* SimulatedBoardExport = "ZeltixSimulatedBoard";

struct BoundLibrary {
    std::string path; // as the loader found it; empty when the system cannot say
    bool simulatedBoard = false;
};

// The library that holds the function at address, and whether that same library exports
// SimulatedBoardExport.
BoundLibrary boundLibraryOf(const void* function);

// The stand-in's status query, if the library that holds the function at address is the
// stand-in; none for any other library.
SimulatedBoardStatusFunction simulatedBoardStatusOf(const void* function);

// The stand-in's query of the direction last written, likewise; none for any other library.
SimulatedLvttlDirectionFunction simulatedLvttlDirectionOf(const void* function);

} // namespace tarvel::io
