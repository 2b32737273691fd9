// tarvel-io lines [LINE...]: one entry a line, its name and pins, its group, its level and its
// direction where the driver can tell it.
#include "board_lines.h"
#include "board_option.h"
#include "command_arguments.h"
#include "command_run.h"
#include "io_commands.h"
#include "line_listing.h"

#include <ostream>

namespace tarvel::io {

namespace {

struct LinesRequest {
    std::optional<std::uint32_t> board;
    bool json = false;
    std::vector<Line> lines;
};

constexpr Option<LinesRequest> LinesCommandOptions[] = {boardOption<LinesRequest>(),
                                                        jsonOption<LinesRequest>()};

int runLines(const CommandLine& line, const ToolEnvironment& environment) {
    LinesRequest request;
    takeOptions(line, LinesCommandOptions, request);
    request.lines = namedLines(line.operands);

    const BoardAccess access(environment);
    const std::uint32_t board = access.countedBoard(request.board);
    environment.out << formatLineListing(
        listLines(access.driver(), board, request.lines, environment.lvttlDirection),
        outputStyle(request.json));
    return finished(environment, ExitSuccess);
}

} // namespace

const CommandEntry LinesCommand{.word = {.name = "lines", .option = &optionIn<LinesCommandOptions>},
                                .run = &runLines};

} // namespace tarvel::io
