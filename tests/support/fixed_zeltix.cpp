// A library named ZELTIX that answers every call with the same values, standing where a board
// maker's would be: earlier on LD_LIBRARY_PATH, or in the Windows system folder. Each place
// gives it its own answers, as the compile definitions FIXED_CARDS, FIXED_INPUTS and
// FIXED_LVTTL, so that a test can tell which library a program bound.
#include "ZELTIX.h"

extern "C" {
ZELTIX_API std::uint32_t ZELTIX_CALL GetNumCards() {
    return FIXED_CARDS;
}
ZELTIX_API std::uint32_t ZELTIX_CALL RelInPort(std::uint32_t, std::uint32_t) {
    return FIXED_INPUTS;
}
ZELTIX_API std::uint32_t ZELTIX_CALL RelInPortB(std::uint32_t, std::uint32_t) {
    return FIXED_LVTTL;
}
ZELTIX_API void ZELTIX_CALL RelOutPortB(std::uint32_t, std::uint32_t, std::uint32_t) {}
}
