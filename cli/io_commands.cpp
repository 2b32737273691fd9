#include "io_commands.h"

#include <iterator>

namespace tarvel::io {

namespace {

// In the order the messages name them: "--interval is for watch, wait and record only".
const IoCommand* const Commands[] = {
    &InfoCommand,   &GetCommand,   &SetCommand,   &DirectionCommand, &WatchCommand,   &WaitCommand,
    &RecordCommand, &PulseCommand, &LinesCommand, &HelpCommand,      &VersionCommand,
};

const CommandWord* const Words[] = {
    &InfoCommand.word,  &GetCommand.word,  &SetCommand.word,     &DirectionCommand.word,
    &WatchCommand.word, &WaitCommand.word, &RecordCommand.word,  &PulseCommand.word,
    &LinesCommand.word, &HelpCommand.word, &VersionCommand.word,
};

static_assert(std::size(Commands) == std::size(Words));

} // namespace

ReadCommand readCommandLine(const std::vector<std::string>& args) {
    ReadWords read = readWords(
        args, Words,
        {std::nullopt,
         "no command given: info, get, set, direction, watch, wait, record, pulse or lines"});
    return {Commands[read.command], std::move(read.line)};
}

} // namespace tarvel::io
