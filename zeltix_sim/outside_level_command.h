// What input and lvttl share: one line of a kind, given by its number or its name, set to a
// level as from outside the board.
#pragma once

#include "sim_commands.h"

#include "line_grammar.h"

namespace tarvel::zeltix_sim {

// Reads "N|LINE LEVEL" for a line of kind and sets it on the board --board names (board 0
// without it). Throws UsageError before the state file is opened.
int setOutsideLevel(const CommandLine& line, const CommandEntry& command, Line::Kind kind,
                    const SimEnvironment& environment);

// The options of input and lvttl.
const OptionShape* outsideLevelOption(std::string_view name);

} // namespace tarvel::zeltix_sim
