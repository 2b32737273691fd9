// zeltix-sim inputs V: the levels of the sixteen isolated inputs as one 16-bit word.
#include "board_option.h"
#include "sim_run.h"

#include <optional>

namespace tarvel::zeltix_sim {

namespace {

struct InputsRequest {
    std::optional<std::uint32_t> board;
};

constexpr Option<InputsRequest> InputsCommandOptions[] = {boardOption<InputsRequest>()};

int runInputs(const CommandLine& line, const SimEnvironment& environment) {
    InputsRequest request;
    // Options, operand and range are dealt with before the state file is opened, so an argument
    // refused here leaves the state untouched.
    takeOptions(line, InputsCommandOptions, request);
    const std::vector<std::string> words = commandArguments(line, InputsCommand, 1);
    // The limit of 0xFFFF keeps the cast to 16 bits from losing anything.
    const auto inputWord =
        static_cast<std::uint16_t>(number32Argument(words[0], 0xFFFF, "the inputs' value"));

    stand_in::StateFile state = stand_in::StateFile::openFile(stand_in::defaultStatePath());
    // The whole word is replaced, so an input whose bit is clear in V goes to 0: 0x0002 raises IN
    // 1 and lowers the other fifteen.
    changeBoard(state, request.board,
                [&](stand_in::BoardState& lines) { lines.isoInputs = inputWord; });
    return finished(environment, ExitSuccess);
}

} // namespace

const CommandEntry InputsCommand{
    .word = {.name = "inputs", .option = &optionIn<InputsCommandOptions>},
    .arguments = " V",
    .run = &runInputs};

} // namespace tarvel::zeltix_sim
