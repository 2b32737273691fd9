#include "io_commands.h"

namespace tarvel::io {

namespace {

// In the order the messages name them: "--interval is for watch, wait and record only".
const CommandEntry* const Commands[] = {
    &InfoCommand,   &GetCommand,   &SetCommand,   &DirectionCommand, &WatchCommand,   &WaitCommand,
    &RecordCommand, &PulseCommand, &LinesCommand, &HelpCommand,      &VersionCommand,
};

} // namespace

ReadCommand readCommandLine(const std::vector<std::string>& args) {
    return readCommand(
        args, Commands,
        {std::nullopt,
         "no command given: info, get, set, direction, watch, wait, record, pulse or lines"});
}

} // namespace tarvel::io
