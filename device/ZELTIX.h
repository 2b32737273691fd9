// The four functions of the board maker's driver library ZELTIX that this program uses.
// Only plain 32-bit integers cross the boundary, so the same declarations serve the board
// maker's library and our stand-in.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#if defined(ZELTIX_BUILDING_LIBRARY)
#define ZELTIX_API __declspec(dllexport)
#else
#define ZELTIX_API __declspec(dllimport)
#endif
#define ZELTIX_CALL __stdcall
#else
#define ZELTIX_API __attribute__((visibility("default")))
#define ZELTIX_CALL
#endif

extern "C" {

// Number of Tarvel Family boards the driver sees.
ZELTIX_API std::uint32_t ZELTIX_CALL GetNumCards();

// Reads a 16-bit register; the value is in the low 16 bits of the result.
ZELTIX_API std::uint32_t ZELTIX_CALL RelInPort(std::uint32_t card, std::uint32_t offset);

// Reads an 8-bit register; the value is in the low 8 bits of the result.
ZELTIX_API std::uint32_t ZELTIX_CALL RelInPortB(std::uint32_t card, std::uint32_t offset);

// Writes the byte in the low 8 bits of value to an 8-bit register.
ZELTIX_API void ZELTIX_CALL RelOutPortB(std::uint32_t card, std::uint32_t offset,
                                        std::uint32_t value);
}
