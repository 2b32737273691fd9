// Calls the ZELTIX library it was linked against, as the panel does, and prints what came
// back. Tests run it to see which library the loader bound and how the stand-in behaves.
// With "--then COMMAND", it runs the shell command after the first call, as a careless user or
// another program might change the simulated board's state file while the panel runs.
#include "ZELTIX.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const unsigned cards = GetNumCards();
    if (argc > 2 && std::strcmp(argv[1], "--then") == 0 && std::system(argv[2]) != 0) {
        std::fprintf(stderr, "failed: %s\n", argv[2]);
        return 1;
    }
    const unsigned inputs = RelInPort(0, 0);
    RelOutPortB(0, 17, 0x03);
    RelOutPortB(0, 16, 0x11);
    const unsigned lvttl = RelInPortB(0, 16);
    std::printf("cards=%u inputs=0x%04X lvttl=0x%02X\n", cards, inputs, lvttl);
    return 0;
}
