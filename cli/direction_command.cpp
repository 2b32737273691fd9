/*
 * Reads both group directions from the command line and writes them to the board in one call.
 * parseDirection does all the judging of operands, and runDirection calls it before it opens the
 * board. A request that reaches writeLvttlDirections therefore has both groups chosen.
 */
#include "direction_command.h"

#include "board_lines.h"
#include "board_option.h"
#include "command_arguments.h"
#include "command_line.h"
#include "command_run.h"
#include "io_commands.h"
#include "line_grammar.h"
#include "lvttl_commands.h"

namespace tarvel::io {

namespace {

constexpr Option<DirectionRequest> DirectionCommandOptions[] = {boardOption<DirectionRequest>(),
                                                                jsonOption<DirectionRequest>()};

int runDirection(const CommandLine& line, const ToolEnvironment& environment) {
    // Parsed before BoardAccess exists, so a mistyped command neither takes the write lock nor
    // calls the driver.
    const DirectionRequest request = parseDirection(line);
    // The lock spans the read and the write, so that no other change comes between them.
    const BoardAccess access(environment, BoardAccess::Use::Write);
    const std::uint32_t board = access.countedBoard(request.board);
    writeLvttlDirections(access.driver(), board, request.groupOutput[0], request.groupOutput[1]);
    return finished(environment, ExitSuccess);
}

} // namespace

DirectionRequest parseDirection(const CommandLine& line) {
    DirectionRequest request;
    takeOptions(line, DirectionCommandOptions, request);
    // Kept apart from groupOutput, where false could mean "in" or not yet given.
    std::array<bool, LvttlGroupCount> given{};
    for (const std::string& operand : joinSplitLineNames(line.operands)) {
        const auto [group, direction] = assignment(operand, "direction", "GROUP=in or GROUP=out");
        if (group != "0" && group != "1") {
            throw UsageError("there is no LVTTL group " + quotedText(group) +
                             ": the groups are 0 and 1");
        }
        // Only "0" and "1" get past the test above, so the index stays within both arrays. For
        // "0=out", index is 0 and groupOutput[0] becomes true.
        const std::size_t index = group == "0" ? 0 : 1;
        std::string error;
        const std::optional<Direction> chosen =
            directionArgument(direction, "the direction of group " + std::string(group), error);
        if (!chosen) {
            throw UsageError(error);
        }
        // Comes after the direction is judged, so "0=in 0=x" is reported for its bad direction and
        // "0=in 0=out" for the repeat.
        if (given.at(index)) {
            throw UsageError("group " + std::string(group) + " is given twice");
        }
        given.at(index) = true;
        request.groupOutput.at(index) = *chosen == Direction::Output;
    }
    // An empty operand list ends here too, as does a single group such as "0=out".
    if (!given[0] || !given[1]) {
        throw UsageError("direction needs both groups: the direction register cannot be read "
                         "back, so a group left out cannot be kept as it is; give both, as in "
                         "\"direction 0=out 1=in\"");
    }
    return request;
}

const CommandEntry DirectionCommand{
    .word = {.name = "direction", .option = &optionIn<DirectionCommandOptions>},
    .run = &runDirection};

} // namespace tarvel::io
