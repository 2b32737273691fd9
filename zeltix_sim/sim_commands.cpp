#include "sim_commands.h"

namespace tarvel::zeltix_sim {

namespace {

// In the order the messages name them: "--board is for show, inputs, input, lvttl and play".
const CommandEntry* const Commands[] = {
    &ShowCommand,  &HelpCommand,  &VersionCommand, &BoardsCommand, &InputsCommand,
    &InputCommand, &LvttlCommand, &PlayCommand,    &ResetCommand,
};

} // namespace

ReadSimCommand readSimCommandLine(const std::vector<std::string>& args) {
    return readCommand(args, Commands, {0, {}});
}

} // namespace tarvel::zeltix_sim
