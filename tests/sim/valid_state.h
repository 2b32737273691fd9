// The bytes of a state file as the stand-in writes it fresh, for tests that plant files.
#pragma once

#include "state_file.h"

#include <string>

namespace tarvel::sim {

inline std::string validState() {
    std::string bytes(StateFileSize, '\0');
    writeInitialState(reinterpret_cast<std::byte*>(bytes.data()));
    return bytes;
}

} // namespace tarvel::sim
