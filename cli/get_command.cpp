/*
 * Reads the values of the chosen lines once and prints them as text or JSON. The request is parsed
 * first, then the board is counted, and only then are the lines read, so a bad operand is reported
 * without a call to the driver.
 */
#include "get_command.h"

#include "board_lines.h"
#include "board_option.h"
#include "command_arguments.h"
#include "command_run.h"
#include "io_commands.h"

#include <ostream>

namespace tarvel::io {

namespace {

constexpr Option<GetRequest> GetCommandOptions[] = {boardOption<GetRequest>(),
                                                    jsonOption<GetRequest>()};

int runGet(const CommandLine& line, const ToolEnvironment& environment) {
    const GetRequest request = parseGet(line);
    // Opened for reading by default, so it takes no write lock.
    const BoardAccess access(environment);
    const std::uint32_t board = access.countedBoard(request.board);
    // The values are read and formatted before anything is inserted, so a read that throws leaves
    // no partial listing.
    environment.out << formatLineValues(request.lines,
                                        readLineValues(access.driver(), board, request.lines),
                                        outputStyle(request.json));
    return finished(environment, ExitSuccess);
}

} // namespace

GetRequest parseGet(const CommandLine& line) {
    GetRequest request;
    takeOptions(line, GetCommandOptions, request);
    request.lines = namedLines(line.operands);
    return request;
}

const CommandEntry GetCommand{.word = {.name = "get", .option = &optionIn<GetCommandOptions>},
                              .run = &runGet};

} // namespace tarvel::io
