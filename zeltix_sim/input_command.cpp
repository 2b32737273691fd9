// zeltix-sim input N|LINE LEVEL: one isolated input set to 1 or 0.
#include "outside_level_command.h"

namespace tarvel::zeltix_sim {

namespace {

int runInput(const CommandLine& line, const SimEnvironment& environment) {
    return setOutsideLevel(line, InputCommand, Line::Kind::IsoInput, environment);
}

} // namespace

const CommandEntry InputCommand{.word = {.name = "input", .option = &outsideLevelOption},
                                .arguments = " N|LINE LEVEL",
                                .run = &runInput};

} // namespace tarvel::zeltix_sim
