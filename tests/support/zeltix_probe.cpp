// Calls the ZELTIX library it was linked against, as the panel does, and prints what came
// back. Tests run it to see which library the loader bound and how the stand-in behaves.
#include "ZELTIX.h"

#include <cstdio>

int main() {
    const unsigned cards = GetNumCards();
    const unsigned inputs = RelInPort(0, 0);
    RelOutPortB(0, 17, 0x03);
    RelOutPortB(0, 16, 0x11);
    const unsigned lvttl = RelInPortB(0, 16);
    std::printf("cards=%u inputs=0x%04X lvttl=0x%02X\n", cards, inputs, lvttl);
    return 0;
}
