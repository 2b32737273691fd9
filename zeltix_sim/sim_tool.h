// zeltix-sim run whole: the command line read, the command carried out on the state file, and
// what it prints written out.
#pragma once

#include "deadline_clock.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace tarvel::zeltix_sim {

// Runs the tool, out being its standard output, with clock for what keeps to deadlines:
// ExitSuccess when done; ExitFailure when the state cannot be used, a recording cannot be
// played, or out cannot be written; ExitUsage for bad arguments.
int runSimTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               DeadlineClock& clock);

} // namespace tarvel::zeltix_sim
