// zeltix-sim play: a recording read whole, then played on the simulated board's inputs.
#pragma once

#include "deadline_clock.h"
#include "sim_cli.h"

#include <iosfwd>

namespace tarvel::zeltix_sim {

// Reads command.file and, only when all of it is sound, plays it on the board command names in
// the state file, telling err what it passed over and how many steps ran late. ExitSuccess
// once it is played; ExitFailure, having said why on err, for a file with a fault (the board
// unchanged), a board that cannot be used, or a play stopped before its end. Throws for a
// state file that cannot be used.
int playCommand(const Command& command, std::ostream& err, DeadlineClock& clock);

} // namespace tarvel::zeltix_sim
