// The commands of zeltix-sim, in one table: each command's word, the arguments its usage names,
// and its run, which reads its own arguments, carries it out and gives the exit status. Each
// command lives in a file of its own (boards_command.cpp, play_command.cpp...).
#pragma once

#include "command_options.h"
#include "deadline_clock.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel::zeltix_sim {

struct SimEnvironment {
    std::ostream& out;
    std::ostream& err;
    // For what keeps to deadlines: play.
    DeadlineClock& clock;
};

struct CommandEntry {
    CommandWord word;
    std::string_view arguments = {}; // as the usage names them: " N|LINE LEVEL"
    // Throws UsageError before the state file is opened, and anything else once the state
    // cannot be used.
    int (*run)(const CommandLine& line, const SimEnvironment& environment);
};

using ReadSimCommand = ReadCommandOf<CommandEntry>;

// args excludes the program's name; show without a command. Throws UsageError for a line no
// command takes.
ReadSimCommand readSimCommandLine(const std::vector<std::string>& args);

extern const CommandEntry ShowCommand;
extern const CommandEntry HelpCommand;
extern const CommandEntry VersionCommand;
extern const CommandEntry BoardsCommand;
extern const CommandEntry InputsCommand;
extern const CommandEntry InputCommand;
extern const CommandEntry LvttlCommand;
extern const CommandEntry PlayCommand;
extern const CommandEntry ResetCommand;

} // namespace tarvel::zeltix_sim
