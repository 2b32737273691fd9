// zeltix-sim --version.
#include "sim_run.h"

#include <ostream>

namespace tarvel::zeltix_sim {

namespace {

int runVersion(const CommandLine& line, const SimEnvironment& environment) {
    // Called for its check alone: an extra word throws UsageError before anything is printed.
    commandArguments(line, VersionCommand, 0);
    // TARVEL_VERSION has to be a string literal, as it is joined to its neighbours at compile
    // time.
    environment.out << "zeltix-sim " TARVEL_VERSION "\n";
    return finished(environment, ExitSuccess);
}

} // namespace

const CommandEntry VersionCommand{.word = {.name = "--version"}, .run = &runVersion};

} // namespace tarvel::zeltix_sim
