// The bytes of a state file as the stand-in writes it fresh, and of a file of something else,
// for tests that plant files.
#pragma once

#include "state_file.h"

#include <string>

namespace tarvel::sim {

inline std::string validState() {
    std::string bytes(StateFileSize, '\0');
    writeInitialState(reinterpret_cast<std::byte*>(bytes.data()));
    return bytes;
}

// A page of text, as a file copied over the state file by mistake might hold.
inline std::string foreignFile() {
    std::string bytes;
    while (bytes.size() < 4096) {
        bytes += "not a board, ";
    }
    bytes.resize(4096);
    return bytes;
}

} // namespace tarvel::sim
