/*
 * Prints what a watch reports and decides how the run ends. The parsed request drives watchLines,
 * which calls back with the changes of a poll; these are written and flushed at once, and the
 * state of the output is checked. The two callbacks share endedBy: the report sets it when output
 * fails, and the question asked before the next poll sees it and stops the loop.
 */
#include "watch_command.h"

#include "board_option.h"
#include "change_template.h"
#include "command_arguments.h"
#include "command_run.h"
#include "io_commands.h"
#include "output_format.h"

#include <cerrno>
#include <ostream>

namespace tarvel::io {

namespace {

EdgeFilter edgeFilterOf(std::string_view text) {
    if (text == "both") {
        return EdgeFilter::Both;
    }
    if (text == "rising") {
        return EdgeFilter::Rising;
    }
    if (text == "falling") {
        return EdgeFilter::Falling;
    }
    throw UsageError("--edge takes rising, falling or both, not " + quotedText(text));
}

// Tells the shared interval and duration options which member of the request to fill; WatchOptions
// derives from PollTimes, so the times live inside watch.
constexpr auto Watched = &WatchRequest::watch;

constexpr Option<WatchRequest> WatchCommandOptions[] = {
    boardOption<WatchRequest>(),
    jsonOption<WatchRequest>(),
    intervalOption<WatchRequest, Watched>(),
    forOption<WatchRequest, Watched>(),
    {{"--changes", OptionTakes::Number},
     [](WatchRequest& request, std::string_view text) {
         // The lower bound of 1 matters to watchLines, which counts the number down before testing
         // it for zero.
         request.watch.changes = usageNumber(text, 1, MaxUint32, "--changes");
     }},
    {{"--edge", OptionTakes::Text},
     [](WatchRequest& request, std::string_view text) {
         request.watch.edges = edgeFilterOf(text);
     }},
    {{"--format", OptionTakes::Text},
     [](WatchRequest& request, std::string_view text) {
         // Checked while the options are read, before the board is opened, so that the printing
         // below is only given a template that has passed.
         checkChangeTemplate(text);
         request.watch.format = std::string(text);
     }},
    {{"--no-initial", OptionTakes::Nothing},
     [](WatchRequest& request, std::string_view) {
         request.watch.initial = false;
     }},
};

int runWatch(const CommandLine& line, const ToolEnvironment& environment) {
    const WatchRequest request = parseWatch(line);
    const BoardAccess access(environment);
    const std::uint32_t board = access.countedBoard(request.board);

    std::ostream& out = environment.out;
    const OutputStyle style = outputStyle(request.json);
    // Set once the output has ended the watch: the status to end with.
    std::optional<int> endedBy;
    const WatchSummary summary = watchLines(
        access.driver(), board, request.lines, request.watch, environment.clock,
        [&](const std::vector<LineChange>& changes) {
            // Cleared so that an EPIPE seen after the flush comes from this report and not from an
            // earlier call that left errno set.
            errno = 0;
            for (const LineChange& change : changes) {
                // A template takes precedence over the style, so --json has no effect on lines
                // printed with --format.
                out << (request.watch.format ? formatChangeWith(*request.watch.format, change)
                                             : formatChange(change, style));
            }
            // Each poll's lines reach a pipe as they come, and a watch into output that is
            // gone ends rather than polling on unseen. A reader that has gone is the end of
            // what the watch was for, and there is no one to tell.
            out.flush();
            // Tested before the general check, because a reader that has gone also leaves the
            // stream failed and would otherwise end the run with a failure. Other write errors
            // take the second branch.
            if (!out && errno == EPIPE) {
                endedBy = ExitSuccess;
            } else if (finished(environment, ExitSuccess) != ExitSuccess) {
                endedBy = ExitFailure;
            }
        },
        [&] { return !endedBy && !environment.outputGone(); });
    // Output that failed during a report returns here, without the late poll message. A reader
    // found gone between reports stops the watch without setting endedBy, so that run goes on to
    // the ordinary ending.
    if (endedBy) {
        return *endedBy;
    }
    reportLatePolls(summary, request.watch.interval, environment.err);
    return finished(environment, ExitSuccess);
}

} // namespace

WatchRequest parseWatch(const CommandLine& line) {
    WatchRequest request;
    takeOptions(line, WatchCommandOptions, request);
    // With no operands this gives all twenty lines, which watchLines needs spelled out, as it
    // polls just the lines it is handed.
    request.lines = namedLines(line.operands);
    return request;
}

const CommandEntry WatchCommand{.word = {.name = "watch", .option = &optionIn<WatchCommandOptions>},
                                .run = &runWatch};

} // namespace tarvel::io
