// Calls the ZELTIX library it was linked against, as the panel does, and prints what came
// back. Tests run it to see which library the loader bound and how the stand-in behaves.
// With "--cut-short", it truncates the state file after the first call, as a careless user
// or program might while the panel runs.
#include "ZELTIX.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

int main(int argc, char** argv) {
    const unsigned cards = GetNumCards();
    if (argc > 1 && std::strcmp(argv[1], "--cut-short") == 0) {
        if (::truncate(std::getenv("ZELTIX_SIM_STATE"), 0) != 0) {
            std::perror("truncate");
            return 1;
        }
    }
    const unsigned inputs = RelInPort(0, 0);
    RelOutPortB(0, 17, 0x03);
    RelOutPortB(0, 16, 0x11);
    const unsigned lvttl = RelInPortB(0, 16);
    std::printf("cards=%u inputs=0x%04X lvttl=0x%02X\n", cards, inputs, lvttl);
    return 0;
}
