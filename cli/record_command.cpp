// tarvel-io record FILE [LINE...]: each change of the lines written to a recording, a VCD file
// or CSV, whole however it ends.
#include "board_option.h"
#include "command_arguments.h"
#include "command_run.h"
#include "io_commands.h"
#include "record_lines.h"
#include "recording_format.h"
#include "replacing_file.h"
#include "time_text.h"

#include <memory>
#include <ostream>

namespace tarvel::io {

namespace {

struct RecordRequest {
    std::optional<std::uint32_t> board;
    bool json = false;
    std::string file;
    std::vector<Line> lines;
    // Left alone, this polls at DefaultPollInterval with no set length, so the recording runs
    // until the clock says stop.
    PollTimes polling;
};

// The interval and length options both write into the one polling member.
constexpr Option<RecordRequest> RecordCommandOptions[] = {
    boardOption<RecordRequest>(),
    jsonOption<RecordRequest>(),
    intervalOption<RecordRequest, &RecordRequest::polling>(),
    forOption<RecordRequest, &RecordRequest::polling>(),
};

RecordRequest parseRecord(const CommandLine& line) {
    RecordRequest request;
    takeOptions(line, RecordCommandOptions, request);
    const std::vector<std::string>& operands = line.operands;
    // Has to come before front() and begin() + 1 below, neither of which is valid on an empty
    // list.
    if (operands.empty()) {
        throw UsageError("record needs the file to write, such as run.vcd or run.csv");
    }
    // The first operand is always taken as the file, even if it reads like a line's name; only the
    // rest are parsed as lines.
    request.file = operands.front();
    request.lines = namedLines({operands.begin() + 1, operands.end()});
    return request;
}

int runRecord(const CommandLine& line, const ToolEnvironment& environment) {
    const RecordRequest request = parseRecord(line);
    const BoardAccess access(environment);
    const std::uint32_t board = access.countedBoard(request.board);

    const Duration interval = request.polling.interval;
    // Made only after the arguments are parsed and the board is found, so that a mistyped line or
    // a missing board ends the command before the output file is involved.
    ReplacingFile file(request.file);
    // The format is chosen from the file's name, so the name decides what is written as well as
    // where.
    const std::unique_ptr<recording::RecordingFormat> format =
        recording::recordingFormatFor(request.file, IoVersion);
    const RecordSummary summary =
        recordLines(access.driver(), board, request.lines, interval, request.polling.duration,
                    environment.clock, *format, file.stream());
    // Reached only when recordLines returns. A failed read or write throws past it, and the
    // unfinished recording is not put in place.
    file.putInPlace();
    // The summary goes to the error stream, apart from the recorded data, and names the late polls
    // so that a reader can judge how closely the lines were followed.
    environment.err << Tool << ": recorded " << summary.changes << " changes of "
                    << request.lines.size() << " lines in " << secondsText(summary.length)
                    << " s to " << request.file << "; " << latePollsText(summary.polls, interval)
                    << '\n';
    return finished(environment, ExitSuccess);
}

} // namespace

const CommandEntry RecordCommand{
    .word = {.name = "record", .option = &optionIn<RecordCommandOptions>}, .run = &runRecord};

} // namespace tarvel::io
