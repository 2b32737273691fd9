// The driver table filled from the ZELTIX library the program is linked against. Only the
// program includes this, so nothing else needs the library to link.
#pragma once

#include "ZELTIX.h"
#include "driver.h"

namespace tarvel {

inline Driver zeltixDriver() {
    // Lambdas adapt the library's calling convention (stdcall on 32-bit Windows) to the
    // table's plain function pointers. The library has one set of boards: no context.
    return Driver{
        nullptr,
        [](void*) { return ::GetNumCards(); },
        [](void*, std::uint32_t card, std::uint32_t offset) { return ::RelInPort(card, offset); },
        [](void*, std::uint32_t card, std::uint32_t offset) { return ::RelInPortB(card, offset); },
        [](void*, std::uint32_t card, std::uint32_t offset, std::uint32_t value) {
            ::RelOutPortB(card, offset, value);
        },
    };
}

} // namespace tarvel
