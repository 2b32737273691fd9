// Makes the simulated board's state file at the path it is given, and is killed at the moment
// the finished file would be given its name there, as a crash or kill -9 can stop zeltix-sim or
// the panel.
//   killed_while_naming PATH
#include "state_file.h"

#include <csignal>

// The program's own link and linkat take the place of the C library's for the code linked into
// it, the state file's among them.
extern "C" int link(const char* /*from*/, const char* /*to*/) noexcept {
    std::raise(SIGKILL);
    return -1;
}

extern "C" int linkat(int /*fromDir*/, const char* /*from*/, int /*toDir*/, const char* /*to*/,
                      int /*flags*/) noexcept {
    std::raise(SIGKILL);
    return -1;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    tarvel::stand_in::StateFile::openFile(argv[1]);
    return 0;
}
