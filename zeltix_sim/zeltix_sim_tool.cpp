// zeltix-sim: shows and steers the simulated board behind the stand-in ZELTIX library.
#include "command_line.h"
#include "deadline_clock.h"
#include "sim_tool.h"

#include <cstdio>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    // The tool reports every failure of its own; what is left to catch here is memory running
    // out, which must still end in a message and a failure rather than an abort.
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        tarvel::SystemDeadlineClock clock;
        return tarvel::zeltix_sim::runSimTool(args, std::cout, std::cerr, clock);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zeltix-sim: %s\n", error.what());
    } catch (...) {
        std::fputs("zeltix-sim: failed\n", stderr);
    }
    return tarvel::ExitFailure;
}
