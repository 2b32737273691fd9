// Stands in for a board maker's ZELTIX.dll in the system folder: it sees two boards, so a
// program bound to it says so at start, where our own stand-in, seeing one, says nothing.
#include "ZELTIX.h"

extern "C" {
ZELTIX_API std::uint32_t ZELTIX_CALL GetNumCards() {
    return 2;
}
ZELTIX_API std::uint32_t ZELTIX_CALL RelInPort(std::uint32_t, std::uint32_t) {
    return 0;
}
ZELTIX_API std::uint32_t ZELTIX_CALL RelInPortB(std::uint32_t, std::uint32_t) {
    return 0;
}
ZELTIX_API void ZELTIX_CALL RelOutPortB(std::uint32_t, std::uint32_t, std::uint32_t) {}
}
