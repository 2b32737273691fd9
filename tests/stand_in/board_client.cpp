// A program on the stand-in, as a script of steps on its command line, each printing a line
// with what the stand-in answered and its status (stand_in_exports.h):
//   inputs         RelInPort(0, 0)               "inputs=0x8001 status=0"
//   write V        RelOutPortB(0, 16, V)         "write status=0"
//   run COMMAND    the shell command, which must succeed; prints nothing
//   rejoin         RelInPort(0, 0) until the status is 0, for 10 seconds at most
// so that tests can change the board's file between calls and see each call's answer.
#include "ZELTIX.h"
#include "stand_in_exports.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

extern "C" std::uint32_t ZeltixSimulatedBoardStatus(char* reason, std::uint32_t size);

namespace {

std::uint32_t status() {
    return ZeltixSimulatedBoardStatus(nullptr, 0);
}

void printInputs(std::uint32_t inputs) {
    std::printf("inputs=0x%04X status=%u\n", inputs, status());
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string step = argv[i];
        if (step == "inputs") {
            printInputs(RelInPort(0, 0));
        } else if (step == "write" && i + 1 < argc) {
            RelOutPortB(0, 16, static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 0)));
            std::printf("write status=%u\n", status());
        } else if (step == "run" && i + 1 < argc) {
            std::fflush(stdout);
            if (std::system(argv[++i]) != 0) {
                std::fprintf(stderr, "failed: %s\n", argv[i]);
                return 1;
            }
        } else if (step == "rejoin") {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            std::uint32_t inputs = RelInPort(0, 0);
            while (status() != 0 && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                inputs = RelInPort(0, 0);
            }
            printInputs(inputs);
        } else {
            std::fprintf(stderr, "unknown step: %s\n", argv[i]);
            return 2;
        }
        std::fflush(stdout);
    }
    return 0;
}
