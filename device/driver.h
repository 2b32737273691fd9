// The seam between the panel logic and the board: the four driver operations as a table of
// plain function pointers. The program fills it from the ZELTIX library bound at load time;
// tests fill it from a fake board that records every call.
#pragma once

#include <cstdint>

namespace tarvel {

// The card index meaning "no board in use": all 32 bits set. Board selection picks it when
// the driver sees no board; polling and the LVTTL commands then leave the driver alone.
inline constexpr std::uint32_t NoCard = 0xFFFFFFFFu;

struct Driver {
    std::uint32_t (*getNumCards)();
    std::uint32_t (*relInPort)(std::uint32_t card, std::uint32_t offset);
    std::uint32_t (*relInPortB)(std::uint32_t card, std::uint32_t offset);
    void (*relOutPortB)(std::uint32_t card, std::uint32_t offset, std::uint32_t value);
};

} // namespace tarvel
