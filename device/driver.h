// The seam between the panel logic and the board: the four driver operations as a table of
// plain function pointers. The program fills it from the ZELTIX library bound at load time;
// tests fill it from a fake board that records every call.
#pragma once

#include <cstdint>

namespace tarvel {

struct Driver {
    std::uint32_t (*getNumCards)();
    std::uint32_t (*relInPort)(std::uint32_t card, std::uint32_t offset);
    std::uint32_t (*relInPortB)(std::uint32_t card, std::uint32_t offset);
    void (*relOutPortB)(std::uint32_t card, std::uint32_t offset, std::uint32_t value);
};

} // namespace tarvel
