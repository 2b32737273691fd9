#include "sim_commands.h"

#include <iterator>

namespace tarvel::zeltix_sim {

namespace {

// In the order the messages name them: "--board is for show, inputs, input, lvttl and play".
const SimCommand* const Commands[] = {
    &ShowCommand,  &HelpCommand,  &VersionCommand, &BoardsCommand, &InputsCommand,
    &InputCommand, &LvttlCommand, &PlayCommand,    &ResetCommand,
};

const CommandWord* const Words[] = {
    &ShowCommand.word,   &HelpCommand.word,   &VersionCommand.word,
    &BoardsCommand.word, &InputsCommand.word, &InputCommand.word,
    &LvttlCommand.word,  &PlayCommand.word,   &ResetCommand.word,
};

static_assert(std::size(Commands) == std::size(Words));

} // namespace

ReadSimCommand readSimCommandLine(const std::vector<std::string>& args) {
    ReadWords read = readWords(args, Words, {0, {}});
    return {Commands[read.command], std::move(read.line)};
}

} // namespace tarvel::zeltix_sim
