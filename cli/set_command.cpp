/*
 * Drives lines to the levels asked for and then checks that they took them. The operands become
 * settings, the settings go out in one write under the write lock, and the same settings are
 * compared with what the board reads afterwards.
 */
#include "set_command.h"

#include "board_option.h"
#include "command_arguments.h"
#include "command_run.h"
#include "io_commands.h"
#include "read_back.h"

namespace tarvel::io {

namespace {

// The table is used twice, by the command's entry below and by parseSet, so an option added here
// reaches both.
constexpr Option<SetRequest> SetCommandOptions[] = {boardOption<SetRequest>(),
                                                    jsonOption<SetRequest>()};

int runSet(const CommandLine& line, const ToolEnvironment& environment) {
    // Parsing comes before the lock is taken, so a usage error found here leaves the board
    // untouched.
    const SetRequest request = parseSet(line);
    // The lock spans the read and the write, so that no other change comes between them.
    const BoardAccess access(environment, BoardAccess::Use::Write);
    const std::uint32_t board = access.countedBoard(request.board);
    writeLvttlLines(access.driver(), board, request.settings);
    // The check must follow the write and stay within the life of access, so that it reads the
    // lines while the lock is still held.
    checkLinesRead(access.driver(), board, request.settings, environment.lvttlDirection);
    return finished(environment, ExitSuccess);
}

} // namespace

SetRequest parseSet(const CommandLine& line) {
    SetRequest request;
    takeOptions(line, SetCommandOptions, request);
    request.settings = lineSettings(line.operands, true);
    return request;
}

const CommandEntry SetCommand{.word = {.name = "set", .option = &optionIn<SetCommandOptions>},
                              .run = &runSet};

} // namespace tarvel::io
