// Which ZELTIX library the program is bound to, as the loader found it, and whether it is this
// tree's stand-in, the simulated board.
#pragma once

#include "stand_in_exports.h"

#include <string>

namespace tarvel::io {

struct BoundLibrary {
    std::string path; // as the loader found it; empty when the system cannot say
    bool simulatedBoard = false;
};

// The library that holds the function at address, and whether that same library exports
// SimulatedBoardExport.
BoundLibrary boundLibraryOf(const void* function);

// The export called name of the library that holds the function at address; none where that
// library has no such export.
void* exportBeside(const void* function, const char* name);

// The stand-in's status query, if the library that holds the function at address is the
// stand-in; none for any other library.
inline SimulatedBoardStatusFunction simulatedBoardStatusOf(const void* function) {
    return reinterpret_cast<SimulatedBoardStatusFunction>(
        exportBeside(function, tarvel::SimulatedBoardStatusExport));
}

// The stand-in's query of the direction last written, likewise; none for any other library.
inline SimulatedLvttlDirectionFunction simulatedLvttlDirectionOf(const void* function) {
    return reinterpret_cast<SimulatedLvttlDirectionFunction>(
        exportBeside(function, tarvel::SimulatedLvttlDirectionExport));
}

} // namespace tarvel::io
