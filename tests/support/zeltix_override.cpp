// A different library named ZELTIX, standing where the board maker's would: placed earlier on
// LD_LIBRARY_PATH, it must be the one the program binds.
#include "ZELTIX.h"

extern "C" {
ZELTIX_API std::uint32_t ZELTIX_CALL GetNumCards() {
    return 7;
}
ZELTIX_API std::uint32_t ZELTIX_CALL RelInPort(std::uint32_t, std::uint32_t) {
    return 0x5A5A;
}
ZELTIX_API std::uint32_t ZELTIX_CALL RelInPortB(std::uint32_t, std::uint32_t) {
    return 0x5A;
}
ZELTIX_API void ZELTIX_CALL RelOutPortB(std::uint32_t, std::uint32_t, std::uint32_t) {}
}
