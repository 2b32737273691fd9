// zeltix-sim: shows and steers the simulated board behind the stand-in ZELTIX library.
#include "sim_cli.h"

#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tarvel::sim::runSimTool(args, std::cout, std::cerr);
}
