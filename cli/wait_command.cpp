/*
 * Turns a wait request into polls and their outcome into an exit status. The conditions and times
 * are parsed first, then the board is opened and polled, and an outcome that was not met is
 * explained on standard error with the wanted levels beside those last read. Nothing goes to
 * standard output in either case.
 */
#include "wait_command.h"

#include "board_option.h"
#include "command_arguments.h"
#include "command_run.h"
#include "io_commands.h"
#include "wait_lines.h"

#include <ostream>

namespace tarvel::io {

namespace {

// A bare number counts seconds, so 5 is five seconds. The least value is zero rather than some
// shortest time, because --timeout 0s is a valid request for a single poll.
inline constexpr DurationRule TimeoutRule{"--timeout", std::chrono::seconds(1),
                                          std::chrono::microseconds(0), LongestTime};

constexpr Option<WaitRequest> WaitCommandOptions[] = {
    boardOption<WaitRequest>(),
    jsonOption<WaitRequest>(),
    intervalOption<WaitRequest, &WaitRequest::polling>(),
    {{TimeoutRule.option, OptionTakes::Duration},
     [](WaitRequest& request, std::string_view text) {
         // Left unset when the option is not given, which means waiting without a limit; that
         // differs from a timeout of zero.
         request.timeout = parseDuration(text, TimeoutRule);
     }},
};

// "IN 3=1, LVTTL 0=0", of the conditions or of what was read of their lines.
std::string conditionsText(const std::vector<LineSetting>& conditions,
                           const std::vector<bool>* values = nullptr) {
    std::string text;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        // values, when given, runs parallel to conditions and must be at least as long; null
        // prints the wanted levels instead. For a wait on IN 3=1 that last read low, the text is
        // "IN 3=1" without values and "IN 3=0" with them.
        const bool high = values != nullptr ? (*values)[i] : conditions[i].level == LineLevel::High;
        text += (i > 0 ? ", " : "") + lineName(conditions[i].line) + (high ? "=1" : "=0");
    }
    return text;
}

int runWait(const CommandLine& line, const ToolEnvironment& environment) {
    const WaitRequest request = parseWait(line);
    const BoardAccess access(environment);
    const std::uint32_t board = access.countedBoard(request.board);

    const Duration interval = request.polling.interval;
    const WaitOutcome outcome = waitForLines(access.driver(), board, request.conditions, interval,
                                             request.timeout, environment.clock);
    // Reported before the outcome is looked at, so late polls are told whether or not the
    // conditions were met.
    reportLatePolls(outcome.summary, interval, environment.err);
    if (outcome.met) {
        return finished(environment, ExitSuccess);
    }
    // The timeout is dereferenced only when the wait was not stopped: without a timeout, a wait
    // ends unmet only by a stop, so there is a value here. A stop before the first poll leaves
    // last empty, and testing for that keeps conditionsText from indexing into an empty vector.
    environment.err << Tool << ": "
                    << (outcome.stopped ? std::string("stopped")
                                        : "timed out after " + durationText(*request.timeout))
                    << " waiting for " << conditionsText(request.conditions) << "; last read "
                    << (outcome.last.empty() ? std::string("nothing")
                                             : conditionsText(request.conditions, &outcome.last))
                    << '\n';
    return finished(environment, ExitNotMet);
}

} // namespace

WaitRequest parseWait(const CommandLine& line) {
    WaitRequest request;
    takeOptions(line, WaitCommandOptions, request);
    request.conditions = lineSettings(line.operands, false);
    return request;
}

const CommandEntry WaitCommand{.word = {.name = "wait", .option = &optionIn<WaitCommandOptions>},
                               .run = &runWait};

} // namespace tarvel::io
