/*
 * Turns the words after the program's name into one IoCommand, or throws UsageError. The loop in
 * parseArguments sorts them into a command name, operands and options; an option is looked up in
 * the Options table and stored by take as soon as it is met. Whether an option belongs to the
 * command is checked only after the loop, since the command may stand after it. The operands are
 * read last, by the helper for that command, and pulsed relies on this order because it checks the
 * pulse settings that the options left behind.
 */
#include "parse_arguments.h"

#include "change_template.h"
#include "command_line.h"
#include "usage_error.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>

namespace tarvel::io {

namespace {

using namespace std::chrono_literals;
using Kind = IoCommand::Kind;

constexpr std::uint64_t MaxUint32 = std::numeric_limits<std::uint32_t>::max();

struct CommandName {
    std::string_view name;
    Kind kind;
};

constexpr CommandName Commands[] = {
    {"info", Kind::Info},           {"get", Kind::Get},     {"set", Kind::Set},
    {"direction", Kind::Direction}, {"watch", Kind::Watch}, {"wait", Kind::Wait},
    {"record", Kind::Record},       {"pulse", Kind::Pulse}, {"lines", Kind::Lines},
};

// One bit for each kind, so that a rule can hold a set of commands in one number and
// parseArguments can test it with a single AND. The values of Kind must stay below the number of
// bits in unsigned, or the shift is undefined.
constexpr unsigned commandBit(Kind kind) {
    return 1U << static_cast<unsigned>(kind);
}

// With every bit set, the test for misplaced options never catches a rule that has this mask, so
// its commandNames never reaches a message.
constexpr unsigned EveryCommand = ~0U;

// The options, what each takes and which commands take them.
struct OptionRule {
    // Decides whether parseArguments takes a value for the option and how it words a missing one.
    // How the value is then read is chosen by name, in take.
    enum class Takes { Nothing, Number, Duration, Text };
    std::string_view name;
    Takes takes;
    unsigned commands;
    std::string_view commandNames; // for the message that refuses it elsewhere
    // The rows of Options fill these by position, so a duration row writes 0, 0 here to reach its
    // own three fields.
    std::uint64_t min = 0;         // numbers
    std::uint64_t max = 0;
    Duration bareUnit{}; // durations
    Duration shortest{};
    Duration longest{};
};

using Takes = OptionRule::Takes;

constexpr unsigned Polled =
    commandBit(Kind::Watch) | commandBit(Kind::Wait) | commandBit(Kind::Record);
constexpr unsigned Timed = commandBit(Kind::Watch) | commandBit(Kind::Record);
constexpr unsigned Watched = commandBit(Kind::Watch);
constexpr unsigned Pulsed = commandBit(Kind::Pulse);
// 4294967295 seconds, about 136 years. Counted in nanoseconds that is about 4.3e18, still within a
// signed 64-bit count, which ends near 9.2e18.
constexpr Duration Longest = std::chrono::seconds(MaxUint32);

// A new row needs a branch in take as well: the name is matched there a second time, and one
// without a branch would be accepted and change nothing.
const OptionRule Options[] = {
    {"--board", Takes::Number, EveryCommand, "", 0, MaxUint32},
    {"--json", Takes::Nothing, EveryCommand, ""},
    {"--interval", Takes::Duration, Polled, "watch, wait and record", 0, 0, 1ms, 100us, 1min},
    {"--for", Takes::Duration, Timed, "watch and record", 0, 0, 1s, 1ms, Longest},
    {"--changes", Takes::Number, Watched, "watch", 1, MaxUint32},
    {"--edge", Takes::Text, Watched, "watch"},
    {"--format", Takes::Text, Watched, "watch"},
    {"--no-initial", Takes::Nothing, Watched, "watch"},
    {"--timeout", Takes::Duration, commandBit(Kind::Wait), "wait", 0, 0, 1s, 0us, Longest},
    {"--width", Takes::Duration, Pulsed, "pulse", 0, 0, 1ms, 100us, 1min},
    {"--period", Takes::Duration, Pulsed, "pulse", 0, 0, 1ms, 100us, 1min},
    {"--count", Takes::Number, Pulsed, "pulse", 1, MaxUint32},
};

// The option's number, decimal or 0x hexadecimal, judged as the project's tools judge one. The
// shared rules count from 0; an option that starts higher says so in the same words.
std::uint64_t numberOf(const OptionRule& option, const std::string& text) {
    std::string error;
    const std::optional<std::uint64_t> value = numberArgument(text, option.max, option.name, error);
    // numberArgument is given the upper limit only. For "--changes 0" it gives 0, which is below
    // the option's min of 1 and so goes on to the range message.
    if (value && *value >= option.min) {
        return *value;
    }
    // A number out of this option's range is told in the option's own range.
    if (value || writtenAsANumber(text)) {
        throw UsageError(std::string(option.name) + " must be between " +
                         std::to_string(option.min) + " and " + std::to_string(option.max) +
                         ", not " + text);
    }
    // Only text that is not written as a number gets this far, so the message is the one
    // numberArgument left in error.
    throw UsageError(error);
}

// The unit for a bare number and both limits come from the option's row, so a range is changed in
// the table and not here.
Duration durationOf(const OptionRule& option, const std::string& text) {
    return parseDuration(text, {option.name, option.bareUnit, option.shortest, option.longest});
}

EdgeFilter edgeFilterOf(const std::string& text) {
    if (text == "both") {
        return EdgeFilter::Both;
    }
    if (text == "rising") {
        return EdgeFilter::Rising;
    }
    if (text == "falling") {
        return EdgeFilter::Falling;
    }
    throw UsageError("--edge takes rising, falling or both, not \"" + text + "\"");
}

// The option's value, into command.
void take(const OptionRule& option, const std::string& value, IoCommand& command) {
    const std::string_view name = option.name;
    if (name == "--json") {
        command.json = true;
    } else if (name == "--no-initial") {
        command.watch.initial = false;
    } else if (name == "--board") {
        // The cast loses nothing, because the row for --board has MaxUint32 as its max and
        // numberOf refuses more.
        command.board = static_cast<std::uint32_t>(numberOf(option, value));
    } else if (name == "--changes") {
        command.watch.changes = numberOf(option, value);
    } else if (name == "--count") {
        command.pulse.count = numberOf(option, value);
    } else if (name == "--interval") {
        command.watch.interval = durationOf(option, value);
    } else if (name == "--for") {
        command.watch.duration = durationOf(option, value);
    } else if (name == "--timeout") {
        command.timeout = durationOf(option, value);
    } else if (name == "--width") {
        command.pulse.width = durationOf(option, value);
    } else if (name == "--period") {
        command.pulse.period = durationOf(option, value);
    } else if (name == "--edge") {
        command.watch.edges = edgeFilterOf(value);
    } else if (name == "--format") {
        // Checked while the arguments are read, so that a bad template is refused before any
        // command starts.
        checkChangeTemplate(value);
        command.watch.format = value;
    }
}

// Keeps the lines in the order they are first named and drops repeats: IN3 LVTTL0 IN3 gives IN3,
// LVTTL0. No operands at all means every line.
std::vector<Line> namedLines(const std::vector<std::string>& operands) {
    std::vector<Line> lines;
    for (const std::string& operand : operands) {
        const Line line = parseLine(operand);
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
            lines.push_back(line);
        }
    }
    return lines.empty() ? allLines() : lines;
}

// "NAME=VALUE", split at the "=".
std::pair<std::string_view, std::string_view> assignment(std::string_view operand,
                                                         const char* command, const char* form) {
    // The first "=" splits, so a later one stays in the value. Either side may come out empty, as
    // the name does for "=1"; judging the parts is left to the caller. Both are views into
    // operand, which must outlive them.
    const auto equals = operand.find('=');
    if (equals == std::string_view::npos) {
        throw UsageError(std::string(command) + " takes " + form + ", not " + quotedText(operand));
    }
    return {operand.substr(0, equals), operand.substr(equals + 1)};
}

LineLevel levelOf(const Line& line, std::string_view value) {
    return parseLevel(value, "the level of " + lineName(line)) ? LineLevel::High : LineLevel::Low;
}

// Shared by set and pulse, the commands here that drive the lines they name. wait does not call
// it, since it only compares levels and may name an isolated input.
void refuseIsolatedInput(const Line& line, std::string_view command) {
    if (line.kind != Line::Kind::Lvttl) {
        throw UsageError(lineName(line) + " is an isolated input, which cannot be driven: " +
                         std::string(command) + " drives the LVTTL lines, LVTTL 0 to LVTTL 3");
    }
}

// set's settings, or wait's conditions, which may name any line.
std::vector<LineSetting> lineSettings(const std::vector<std::string>& operands, Kind kind) {
    // Any kind but Set is treated as wait, so a further command that wants this reading needs its
    // own wording and its own choice about isolated inputs.
    const bool driven = kind == Kind::Set;
    const char* command = driven ? "set" : "wait";
    if (operands.empty()) {
        throw UsageError(std::string(command) + " needs at least one LINE=1 or LINE=0, such as " +
                         (driven ? "LVTTL0=1" : "IN3=1"));
    }
    std::vector<LineSetting> settings;
    for (const std::string& operand : operands) {
        const auto [name, value] = assignment(operand, command, "LINE=1 or LINE=0");
        const Line line = parseLine(name);
        // Comes before the level is read, so that set tells of an input that cannot be driven even
        // when its value is wrong too.
        if (driven) {
            refuseIsolatedInput(line, command);
        }
        const LineLevel level = levelOf(line, value);
        // A repeat is refused even when both levels agree, unlike in namedLines, where naming a
        // line twice asks for nothing contradictory.
        if (std::any_of(settings.begin(), settings.end(),
                        [&](const LineSetting& earlier) { return earlier.line == line; })) {
            throw UsageError(lineName(line) + " is given twice");
        }
        settings.push_back({line, level});
    }
    return settings;
}

// The result is indexed by group and true means output: "0=out 1=in" gives {true, false}. The
// operands may come in either order.
std::array<bool, LvttlGroupCount> groupDirections(const std::vector<std::string>& operands) {
    std::array<bool, LvttlGroupCount> output{};
    // Kept apart from output, where false could mean either "in" or not given yet.
    std::array<bool, LvttlGroupCount> given{};
    for (const std::string& operand : operands) {
        const auto [group, direction] = assignment(operand, "direction", "GROUP=in or GROUP=out");
        if (group != "0" && group != "1") {
            throw UsageError("there is no LVTTL group " + quotedText(group) +
                             ": the groups are 0 and 1");
        }
        // The check above leaves only "0" and "1", so anything but "0" is group 1 and the index
        // stays inside both arrays.
        const std::size_t index = group == "0" ? 0 : 1;
        std::string error;
        const std::optional<Direction> chosen =
            directionArgument(direction, "the direction of group " + std::string(group), error);
        if (!chosen) {
            throw UsageError(error);
        }
        if (given[index]) {
            throw UsageError("group " + std::string(group) + " is given twice");
        }
        given[index] = true;
        output[index] = *chosen == Direction::Output;
    }
    if (!given[0] || !given[1]) {
        throw UsageError("direction needs both groups: the direction register cannot be read "
                         "back, so a group left out cannot be kept as it is; give both, as in "
                         "\"direction 0=out 1=in\"");
    }
    return output;
}

// A recording's file and the lines to record.
void recording(const std::vector<std::string>& operands, IoCommand& command) {
    if (operands.empty()) {
        throw UsageError("record needs the file to write, such as run.vcd or run.csv");
    }
    command.file = operands.front();
    // The file is left out before split names are joined, so a file called IN is not merged with a
    // "3" after it. With only a file given, the list is empty and namedLines gives every line.
    command.lines = namedLines(joinSplitLineNames({operands.begin() + 1, operands.end()}));
}

void pulsed(const std::vector<std::string>& words, IoCommand& command) {
    if (words.size() != 1) {
        throw UsageError("pulse takes one LVTTL line, such as LVTTL0");
    }
    const Line line = parseLine(words.front());
    refuseIsolatedInput(line, "pulse");
    command.lines = {line};
    const PulseOptions& pulse = command.pulse;
    // A zero width stands for one not given. It cannot be mistaken for a real one, as the row for
    // --width starts at 100us.
    if (pulse.width == Duration{}) {
        throw UsageError("pulse needs --width, such as --width 10ms");
    }
    // A single pulse has no next one to collide with, so its period is not judged. Without
    // --period there is nothing to compare either: pulseLine then uses twice the width. With a
    // width of 10ms, a period of 10ms is refused and 11ms passes.
    if (pulse.count > 1 && pulse.period && *pulse.period <= pulse.width) {
        throw UsageError("--period must be longer than --width, so that the line is back "
                         "before the next pulse");
    }
}

} // namespace

IoCommand parseArguments(const std::vector<std::string>& args) {
    IoCommand command;
    std::string_view commandName;
    std::vector<std::string> operands;
    std::vector<const OptionRule*> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Gives a fresh command, so nothing read so far carries over. Errors in earlier arguments
        // have already been thrown by now, while later arguments are never looked at.
        if (arg == "-h" || arg == "--help" || arg == "--version") {
            IoCommand asked;
            asked.kind = arg == "--version" ? Kind::Version : Kind::Help;
            return asked;
        }
        // A lone "-" is too short to be an option and counts as a plain word. The first plain word
        // is the command and the rest are its operands, wherever options stand between them.
        if (arg.size() < 2 || arg[0] != '-') {
            if (commandName.empty()) {
                commandName = arg;
            } else {
                operands.push_back(arg);
            }
            continue;
        }
        const auto equals = arg.find('=');
        // Without an "=", equals is npos and substr takes the whole argument.
        const std::string option = arg.substr(0, equals);
        const auto* known =
            std::find_if(std::begin(Options), std::end(Options),
                         [&](const OptionRule& rule) { return rule.name == option; });
        if (known == std::end(Options)) {
            throw UsageError("unknown option " + quotedText(option));
        }
        std::string value;
        if (known->takes == Takes::Nothing) {
            if (equals != std::string::npos) {
                throw UsageError(option + " takes no value");
            }
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, even with a leading "-", so
            // "--format --help" makes "--help" the format. The extra step of i keeps the loop from
            // reading it again.
            value = args[++i];
        } else {
            throw UsageError(option + (known->takes == Takes::Number     ? " needs a number"
                                       : known->takes == Takes::Duration ? " needs a duration, "
                                                                           "such as 10ms"
                                                                         : " needs a value"));
        }
        // The value is judged here, before the command is known, so a malformed value is reported
        // ahead of an option that does not fit the command.
        take(*known, value, command);
        given.push_back(known);
    }

    if (commandName.empty()) {
        throw UsageError(
            "no command given: info, get, set, direction, watch, wait, record, pulse or lines");
    }
    const auto* found =
        std::find_if(std::begin(Commands), std::end(Commands),
                     [&](const CommandName& known) { return known.name == commandName; });
    if (found == std::end(Commands)) {
        throw UsageError("unknown command " + quotedText(commandName));
    }
    command.kind = found->kind;
    // Options are tested in the order given, so the message names the first that does not fit. For
    // "get --json --edge rising" that is --edge, as --json fits every command.
    const auto misplaced = std::find_if(given.begin(), given.end(), [&](const OptionRule* option) {
        return (option->commands & commandBit(command.kind)) == 0;
    });
    if (misplaced != given.end()) {
        throw UsageError(std::string((*misplaced)->name) + " is for " +
                         std::string((*misplaced)->commandNames) + " only");
    }

    const std::vector<std::string> words = joinSplitLineNames(operands);
    switch (command.kind) {
    case Kind::Info:
        if (!words.empty()) {
            throw UsageError("info takes no arguments, not " + quotedText(words.front()));
        }
        break;
    case Kind::Get:
    case Kind::Watch:
    case Kind::Lines:
        command.lines = namedLines(words);
        break;
    case Kind::Set:
    case Kind::Wait:
        command.settings = lineSettings(words, command.kind);
        break;
    case Kind::Direction:
        command.groupOutput = groupDirections(words);
        break;
    case Kind::Record:
        // Takes the operands as they were given, not words, in which the file name could already
        // have been joined to the word after it.
        recording(operands, command);
        break;
    case Kind::Pulse:
        pulsed(words, command);
        break;
    // Neither is in Commands, and the loop returns as soon as it meets their options. They are
    // listed so that the switch names every kind handled here.
    case Kind::Help:
    case Kind::Version:
        break;
    }
    return command;
}

} // namespace tarvel::io
