// The commands of tarvel-io, in one table: each command's word, and its run, which reads the
// command's own arguments, carries it out and gives the exit status. Each command lives in a
// file of its own (get_command.cpp, wait_command.cpp...).
#pragma once

#include "command_options.h"
#include "run_tool.h"

#include <string>
#include <vector>

namespace tarvel::io {

struct IoCommand {
    CommandWord word;
    // Throws UsageError before anything is asked of the driver, RunFailure once it fails.
    int (*run)(const CommandLine& line, const ToolEnvironment& environment);
};

using ReadCommand = ReadCommandOf<IoCommand>;

// args excludes the program's name. Throws UsageError for a line no command takes.
ReadCommand readCommandLine(const std::vector<std::string>& args);

extern const IoCommand InfoCommand;
extern const IoCommand GetCommand;
extern const IoCommand SetCommand;
extern const IoCommand DirectionCommand;
extern const IoCommand WatchCommand;
extern const IoCommand WaitCommand;
extern const IoCommand RecordCommand;
extern const IoCommand PulseCommand;
extern const IoCommand LinesCommand;
extern const IoCommand HelpCommand;
extern const IoCommand VersionCommand;

} // namespace tarvel::io
