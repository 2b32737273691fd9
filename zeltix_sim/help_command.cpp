// zeltix-sim --help, -h or help: the usage.
#include "sim_run.h"
#include "sim_usage_text.h"

#include <ostream>

namespace tarvel::zeltix_sim {

namespace {

int runHelp(const CommandLine& line, const SimEnvironment& environment) {
    commandArguments(line, HelpCommand, 0);
    environment.out << UsageText;
    return finished(environment, ExitSuccess);
}

} // namespace

const CommandEntry HelpCommand{.word = {.name = "--help", .alsoCalled = {"-h", "help"}},
                               .run = &runHelp};

} // namespace tarvel::zeltix_sim
