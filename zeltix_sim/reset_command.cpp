// zeltix-sim reset: one board, every line of every board 0, nothing written.
#include "sim_run.h"

namespace tarvel::zeltix_sim {

namespace {

int runReset(const CommandLine& line, const SimEnvironment& environment) {
    commandArguments(line, ResetCommand, 0);
    stand_in::StateFile::openFile(stand_in::defaultStatePath()).reset();
    return finished(environment, ExitSuccess);
}

} // namespace

const CommandEntry ResetCommand{
    .word = {.name = "reset", .whyNoBoard = "reset is for every board at once"}, .run = &runReset};

} // namespace tarvel::zeltix_sim
