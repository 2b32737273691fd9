/*
 * Reports the bound library, the number of boards and the program's version. It reads no line and
 * changes nothing. Unlike commands that go through countedBoard, it does not fall back to board 0,
 * so it still answers on a machine with no board.
 */
#include "info_command.h"

#include "board_lines.h"
#include "board_option.h"
#include "command_arguments.h"
#include "command_run.h"
#include "io_commands.h"

#include <ostream>

namespace tarvel::io {

namespace {

constexpr Option<InfoRequest> InfoCommandOptions[] = {boardOption<InfoRequest>(),
                                                      jsonOption<InfoRequest>()};

int runInfo(const CommandLine& line, const ToolEnvironment& environment) {
    const InfoRequest request = parseInfo(line);
    const BoardAccess access(environment);
    const Driver& driver = access.driver();
    // Counting the boards is all info asks of the driver; with no --board, no count is wrong,
    // not even none.
    const std::uint32_t boards =
        request.board ? checkBoard(driver, *request.board) : driver.getNumCards();
    environment.out << formatInfo({environment.boundLibrary(), boards, IoVersion},
                                  outputStyle(request.json));
    return finished(environment, ExitSuccess);
}

} // namespace

InfoRequest parseInfo(const CommandLine& line) {
    InfoRequest request;
    takeOptions(line, InfoCommandOptions, request);
    const std::vector<std::string> words = joinSplitLineNames(line.operands);
    // Stray operands are refused, not ignored; the message names just the first of them.
    if (!words.empty()) {
        throw UsageError("info takes no arguments, not " + quotedText(words.front()));
    }
    return request;
}

const CommandEntry InfoCommand{.word = {.name = "info", .option = &optionIn<InfoCommandOptions>},
                               .run = &runInfo};

} // namespace tarvel::io
