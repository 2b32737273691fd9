// zeltix-sim lvttl N|LINE LEVEL: the level applied from outside to one LVTTL line, which the
// panel reads while the line's group is set as input.
#include "outside_level_command.h"

namespace tarvel::zeltix_sim {

namespace {

int runLvttl(const CommandLine& line, const SimEnvironment& environment) {
    return setOutsideLevel(line, LvttlCommand, Line::Kind::Lvttl, environment);
}

} // namespace

const CommandEntry LvttlCommand{.word = {.name = "lvttl", .option = &outsideLevelOption},
                                .arguments = " N|LINE LEVEL",
                                .run = &runLvttl};

} // namespace tarvel::zeltix_sim
