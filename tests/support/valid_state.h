// The bytes of a state file as the stand-in writes it fresh, and of a file of something else,
// for tests that plant files.
#pragma once

#include "state_file.h"

#include <string>

namespace tarvel::testing {

inline std::string validState() {
    std::string bytes(stand_in::StateFileSize, '\0');
    stand_in::writeInitialState(reinterpret_cast<std::byte*>(bytes.data()));
    return bytes;
}

// A state file of layout 1, which layout 2 refuses by name: 32 bytes, holding the lines of
// board 0 alone (IN 0 high here) and a board count of 1.
inline std::string oldLayoutState() {
    std::string bytes("ZELTXSIM", 8);
    bytes += std::string("\x01\0\0\0"
                         "\0\0\0\0",
                         8);                       // version 1, reserved
    bytes += std::string("\x01\0\0\0\0\0\0\0", 8); // lines
    bytes += std::string("\x01\0\0\0"
                         "\0\0\0\0",
                         8); // board count, reserved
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

} // namespace tarvel::testing
