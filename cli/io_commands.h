// The commands of tarvel-io, in one table: each command's word, and its run, which reads the
// command's own arguments, carries it out and gives the exit status. Each command lives in a
// file of its own (get_command.cpp, wait_command.cpp...).
#pragma once

#include "command_options.h"
#include "run_tool.h"

#include <string>
#include <vector>

namespace tarvel::io {

struct CommandEntry {
    CommandWord word;
    // Throws UsageError before anything is asked of the driver, RunFailure once it fails.
    int (*run)(const CommandLine& line, const ToolEnvironment& environment);
};

using ReadCommand = ReadCommandOf<CommandEntry>;

// args excludes the program's name. Throws UsageError for a line no command takes.
ReadCommand readCommandLine(const std::vector<std::string>& args);

extern const CommandEntry InfoCommand;
extern const CommandEntry GetCommand;
extern const CommandEntry SetCommand;
extern const CommandEntry DirectionCommand;
extern const CommandEntry WatchCommand;
extern const CommandEntry WaitCommand;
extern const CommandEntry RecordCommand;
extern const CommandEntry PulseCommand;
extern const CommandEntry LinesCommand;
extern const CommandEntry HelpCommand;
extern const CommandEntry VersionCommand;

} // namespace tarvel::io
