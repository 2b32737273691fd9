// zeltix-sim boards N: how many boards the driver reports, each with lines of its own.
#include "sim_run.h"

namespace tarvel::zeltix_sim {

namespace {

int runBoards(const CommandLine& line, const SimEnvironment& environment) {
    const std::vector<std::string> words = commandArguments(line, BoardsCommand, 1);
    const std::uint32_t boardCount =
        number32Argument(words[0], stand_in::MaxSimulatedBoards, "the board count");
    stand_in::StateFile::openFile(stand_in::defaultStatePath()).storeBoardCount(boardCount);
    return finished(environment, ExitSuccess);
}

} // namespace

const CommandEntry BoardsCommand{
    .word = {.name = "boards", .whyNoBoard = "boards is for every board at once"},
    .arguments = " N",
    .run = &runBoards};

} // namespace tarvel::zeltix_sim
