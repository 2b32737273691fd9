#include "parse_arguments.h"

#include "command_line.h"
#include "usage_error.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>

namespace tarvel::io {

namespace {

constexpr std::uint64_t MaxUint32 = std::numeric_limits<std::uint32_t>::max();

struct CommandName {
    std::string_view name;
    IoCommand::Kind kind;
};

constexpr CommandName Commands[] = {
    {"info", IoCommand::Kind::Info},   {"get", IoCommand::Kind::Get},
    {"set", IoCommand::Kind::Set},     {"direction", IoCommand::Kind::Direction},
    {"watch", IoCommand::Kind::Watch},
};

// The options that take a number, and whether only watch takes them.
struct NumberOption {
    std::string_view name;
    std::uint64_t min;
    std::uint64_t max;
    bool watchOnly;
};

constexpr NumberOption NumberOptions[] = {
    {"--board", 0, MaxUint32, false},
    {"--interval", 1, 60000, true},
    {"--for", 1, MaxUint32, true},
    {"--changes", 1, MaxUint32, true},
};

// The option's number, decimal or 0x hexadecimal, judged as the project's tools judge one. The
// shared rules count from 0; an option that starts higher says so in the same words.
std::uint64_t numberOf(const NumberOption& option, const std::string& text) {
    std::string error;
    const std::optional<std::uint64_t> value = numberArgument(text, option.max, option.name, error);
    if (value && *value >= option.min) {
        return *value;
    }
    // The shared rules say "... must be between 0 and MAX, not TEXT" for every number out of
    // their range, and something else for text that is no number.
    if (value || error.find(" must be between 0 and ") != std::string::npos) {
        throw UsageError(std::string(option.name) + " must be between " +
                         std::to_string(option.min) + " and " + std::to_string(option.max) +
                         ", not " + text);
    }
    throw UsageError(error);
}

std::string quotedText(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

bool isLineWord(const std::string& word) {
    std::string upper = word;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper == "IN" || upper == "LVTTL";
}

// "IN" "3" as "IN 3": the window's names, typed without quotes.
std::vector<std::string> joinLineWords(const std::vector<std::string>& operands) {
    std::vector<std::string> joined;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        if (isLineWord(operands[i]) && i + 1 < operands.size()) {
            joined.push_back(operands[i] + " " + operands[i + 1]);
            ++i;
        } else {
            joined.push_back(operands[i]);
        }
    }
    return joined;
}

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
    const auto equals = operand.find('=');
    if (equals == std::string_view::npos) {
        throw UsageError(std::string(command) + " takes " + form + ", not " + quotedText(operand));
    }
    return {operand.substr(0, equals), operand.substr(equals + 1)};
}

std::vector<LineSetting> lineSettings(const std::vector<std::string>& operands) {
    if (operands.empty()) {
        throw UsageError("set needs at least one LINE=1 or LINE=0, such as LVTTL0=1");
    }
    std::vector<LineSetting> settings;
    for (const std::string& operand : operands) {
        const auto [name, value] = assignment(operand, "set", "LINE=1 or LINE=0");
        const Line line = parseLine(name);
        if (line.kind != Line::Kind::Lvttl) {
            throw UsageError(lineName(line) +
                             " is an isolated input, which cannot be driven: set drives the "
                             "LVTTL lines, LVTTL 0 to LVTTL 3");
        }
        if (value != "1" && value != "0") {
            throw UsageError(lineName(line) + " can be set to 1 or 0, not " + quotedText(value));
        }
        if (std::any_of(settings.begin(), settings.end(),
                        [&](const LineSetting& earlier) { return earlier.line == line; })) {
            throw UsageError(lineName(line) + " is given twice");
        }
        settings.push_back({line, value == "1" ? LineLevel::High : LineLevel::Low});
    }
    return settings;
}

std::array<bool, LvttlGroupCount> groupDirections(const std::vector<std::string>& operands) {
    std::array<bool, LvttlGroupCount> output{};
    std::array<bool, LvttlGroupCount> given{};
    for (const std::string& operand : operands) {
        const auto [group, direction] = assignment(operand, "direction", "GROUP=in or GROUP=out");
        if (group != "0" && group != "1") {
            throw UsageError("there is no LVTTL group " + quotedText(group) +
                             ": the groups are 0 and 1");
        }
        const std::size_t index = group == "0" ? 0 : 1;
        if (direction != "in" && direction != "out") {
            throw UsageError("group " + std::string(group) + " can be in or out, not " +
                             quotedText(direction));
        }
        if (given[index]) {
            throw UsageError("group " + std::string(group) + " is given twice");
        }
        given[index] = true;
        output[index] = direction == "out";
    }
    if (!given[0] || !given[1]) {
        throw UsageError("direction needs both groups: the direction register cannot be read "
                         "back, so a group left out cannot be kept as it is; give both, as in "
                         "\"direction 0=out 1=in\"");
    }
    return output;
}

} // namespace

IoCommand parseArguments(const std::vector<std::string>& args) {
    IoCommand command;
    std::string_view commandName;
    std::vector<std::string> operands;
    std::vector<std::string_view> watchOptions;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help" || arg == "--version") {
            IoCommand asked;
            asked.kind = arg == "--version" ? IoCommand::Kind::Version : IoCommand::Kind::Help;
            return asked;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            if (commandName.empty()) {
                commandName = arg;
            } else {
                operands.push_back(arg);
            }
            continue;
        }
        const auto equals = arg.find('=');
        const std::string option = arg.substr(0, equals);
        if (option == "--json") {
            if (equals != std::string::npos) {
                throw UsageError("--json takes no value");
            }
            command.json = true;
            continue;
        }
        const auto* known =
            std::find_if(std::begin(NumberOptions), std::end(NumberOptions),
                         [&](const NumberOption& number) { return number.name == option; });
        if (known == std::end(NumberOptions)) {
            throw UsageError("unknown option " + quotedText(option));
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            throw UsageError(option + " needs a number");
        }
        const std::uint64_t number = numberOf(*known, value);
        if (known->watchOnly) {
            watchOptions.push_back(known->name);
        }
        if (known->name == "--board") {
            command.board = static_cast<std::uint32_t>(number);
        } else if (known->name == "--interval") {
            command.watch.interval = std::chrono::milliseconds(number);
        } else if (known->name == "--for") {
            command.watch.duration = std::chrono::seconds(number);
        } else {
            command.watch.changes = number;
        }
    }

    if (commandName.empty()) {
        throw UsageError("no command given: info, get, set, direction or watch");
    }
    const auto* found =
        std::find_if(std::begin(Commands), std::end(Commands),
                     [&](const CommandName& known) { return known.name == commandName; });
    if (found == std::end(Commands)) {
        throw UsageError("unknown command " + quotedText(commandName));
    }
    command.kind = found->kind;
    if (command.kind != IoCommand::Kind::Watch && !watchOptions.empty()) {
        throw UsageError(std::string(watchOptions.front()) + " is for watch only");
    }
    if (command.watch.duration && command.watch.changes) {
        throw UsageError("watch takes --for or --changes, not both");
    }

    const std::vector<std::string> words = joinLineWords(operands);
    switch (command.kind) {
    case IoCommand::Kind::Info:
        if (!words.empty()) {
            throw UsageError("info takes no arguments, not " + quotedText(words.front()));
        }
        break;
    case IoCommand::Kind::Get:
    case IoCommand::Kind::Watch:
        command.lines = namedLines(words);
        break;
    case IoCommand::Kind::Set:
        command.settings = lineSettings(words);
        break;
    case IoCommand::Kind::Direction:
        command.groupOutput = groupDirections(words);
        break;
    case IoCommand::Kind::Help:
    case IoCommand::Kind::Version:
        break;
    }
    return command;
}

} // namespace tarvel::io
