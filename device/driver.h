// The seam between the panel logic and the board: the four driver operations as a table of
// plain function pointers, each handed the table's context, so that a table can stand for one
// board among others (a fake of a test, a driver that checks another) without any global. The
// program fills it from the ZELTIX library bound at load time; tests fill it from a fake board
// that records every call. What crosses it is what crosses the library's boundary: plain
// integers.
#pragma once

#include <cstdint>

namespace tarvel {

// The card index meaning "no board in use": all 32 bits set. Board selection picks it when
// the driver sees no board; polling and the LVTTL commands then leave the driver alone.
inline constexpr std::uint32_t NoCard = 0xFFFFFFFFu;

struct Driver {
    // What the functions are handed: the one board the table stands for, or none for a
    // library that has only one.
    void* context = nullptr;
    std::uint32_t (*getNumCardsOf)(void* context) = nullptr;
    std::uint32_t (*relInPortOf)(void* context, std::uint32_t card, std::uint32_t offset) = nullptr;
    std::uint32_t (*relInPortBOf)(void* context, std::uint32_t card,
                                  std::uint32_t offset) = nullptr;
    void (*relOutPortBOf)(void* context, std::uint32_t card, std::uint32_t offset,
                          std::uint32_t value) = nullptr;

    // The four, as the library names them.
    std::uint32_t getNumCards() const { return getNumCardsOf(context); }
    std::uint32_t relInPort(std::uint32_t card, std::uint32_t offset) const {
        return relInPortOf(context, card, offset);
    }
    std::uint32_t relInPortB(std::uint32_t card, std::uint32_t offset) const {
        return relInPortBOf(context, card, offset);
    }
    void relOutPortB(std::uint32_t card, std::uint32_t offset, std::uint32_t value) const {
        relOutPortBOf(context, card, offset, value);
    }
};

} // namespace tarvel
