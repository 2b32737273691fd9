// tarvel-io pulse LINE: an LVTTL line driven away from its level for --width, --count times
// every --period, and left at the level found.
#include "board_option.h"
#include "command_arguments.h"
#include "command_run.h"
#include "io_commands.h"
#include "pulse_line.h"
#include "usage_error.h"

namespace tarvel::io {

namespace {

struct PulseRequest {
    std::optional<std::uint32_t> board;
    // Filled in by parsePulse from the operand, not by the option table.
    bool json = false;
    Line line;
    PulseOptions pulse;
};

// The option's name is kept in the rule and the table below takes it from there, so the name
// matched and the rule applied to its value cannot drift apart.
inline constexpr DurationRule WidthRule{"--width", std::chrono::milliseconds(1),
                                        std::chrono::microseconds(100), std::chrono::minutes(1)};
inline constexpr DurationRule PeriodRule{"--period", std::chrono::milliseconds(1),
                                         std::chrono::microseconds(100), std::chrono::minutes(1)};

constexpr Option<PulseRequest> PulseCommandOptions[] = {
    boardOption<PulseRequest>(),
    jsonOption<PulseRequest>(),
    {{WidthRule.option, OptionTakes::Duration},
     [](PulseRequest& request, std::string_view text) {
         request.pulse.width = parseDuration(text, WidthRule);
     }},
    {{PeriodRule.option, OptionTakes::Duration},
     [](PulseRequest& request, std::string_view text) {
         request.pulse.period = parseDuration(text, PeriodRule);
     }},
    {{"--count", OptionTakes::Number},
     [](PulseRequest& request, std::string_view text) {
         // The bounds passed are 1 and MaxUint32, so a count of 0 is refused here and runPulse
         // need not handle it.
         request.pulse.count = usageNumber(text, 1, MaxUint32, "--count");
     }},
};

// Checks all that can be judged from the words alone, so that a bad command line throws UsageError
// before runPulse opens the board.
PulseRequest parsePulse(const CommandLine& line) {
    PulseRequest request;
    takeOptions(line, PulseCommandOptions, request);
    // Joined before counting, because an unquoted LVTTL 0 arrives as two operands and must pass as
    // one line.
    const std::vector<std::string> words = joinSplitLineNames(line.operands);
    if (words.size() != 1) {
        throw UsageError("pulse takes one LVTTL line, such as LVTTL0");
    }
    request.line = parseLine(words.front());
    refuseIsolatedInput(request.line, "pulse");
    const PulseOptions& pulse = request.pulse;
    // Zero is the value width starts with, so it stands for an option that was not given.
    if (pulse.width == Duration{}) {
        throw UsageError("pulse needs --width, such as --width 10ms");
    }
    // The period counts only between pulses, so a single pulse takes any. With --count 3 and
    // --width 10ms, --period 10ms is refused, since the line would have no time at its found
    // level; without --period the default of twice the width always leaves a gap.
    if (pulse.count > 1 && pulse.period && *pulse.period <= pulse.width) {
        throw UsageError("--period must be longer than --width, so that the line is back "
                         "before the next pulse");
    }
    return request;
}

int runPulse(const CommandLine& line, const ToolEnvironment& environment) {
    const PulseRequest request = parsePulse(line);
    const BoardAccess access(environment);
    const std::uint32_t board = access.countedBoard(request.board);
    const PulseOutcome outcome =
        pulseLine(access.driver(), board, request.line, request.pulse, environment.clock,
                  environment.lvttlDirection, environment.lockForWrite);
    // By now pulseLine has already put the line back, so stopping early costs only the remaining
    // pulses. It is still reported as a failure, for instance "stopped after 2 of 5 pulses", so
    // that a script does not take it for a full run.
    if (outcome.stopped) {
        throw RunFailure("stopped after " + std::to_string(outcome.pulses) + " of " +
                         std::to_string(request.pulse.count) + " pulses; " +
                         lineName(request.line) + " is back at " + (outcome.foundHigh ? "1" : "0"));
    }
    return finished(environment, ExitSuccess);
}

} // namespace

const CommandEntry PulseCommand{.word = {.name = "pulse", .option = &optionIn<PulseCommandOptions>},
                                .run = &runPulse};

} // namespace tarvel::io
