#include "command_options.h"

#include "board_option.h"
#include "command_line.h"

#include <algorithm>

namespace tarvel {

namespace {

bool isCalled(const CommandWord& command, std::string_view word) {
    return command.name == word ||
           std::find(std::begin(command.alsoCalled), std::end(command.alsoCalled), word) !=
               std::end(command.alsoCalled);
}

// The option of this name of any of the commands: whether it takes a value is the same in each.
const OptionShape* anyOption(std::span<const CommandWord* const> commands, std::string_view name) {
    const auto found =
        std::find_if(commands.begin(), commands.end(),
                     [&](const CommandWord* command) { return command->option(name) != nullptr; });
    return found == commands.end() ? nullptr : (*found)->option(name);
}

std::string needs(const OptionShape& shape) {
    switch (shape.takes) {
    case OptionTakes::Number:
        return " needs a number";
    case OptionTakes::Duration:
        return " needs a duration, such as 10ms";
    case OptionTakes::Nothing:
    case OptionTakes::Text:
        break;
    }
    return " needs a value";
}

// "watch", "watch and record", "watch, wait and record": the commands that take the option.
std::string takers(std::span<const CommandWord* const> commands, std::string_view option) {
    std::vector<std::string_view> names;
    for (const CommandWord* command : commands) {
        if (command->option(option) != nullptr) {
            names.push_back(command->name);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += i == 0 ? "" : i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

// "-x", "--name", but not "-" nor a negative number, "-1", which are operands.
bool looksLikeAnOption(std::string_view arg) {
    return arg.size() >= 2 && arg[0] == '-' && (arg[1] < '0' || arg[1] > '9');
}

} // namespace

std::uint64_t usageNumber(std::string_view text, std::uint64_t min, std::uint64_t max,
                          std::string_view what) {
    std::string error;
    const std::optional<std::uint64_t> value = numberArgument(text, max, what, error);
    if (value && *value >= min) {
        return *value;
    }
    // The shared rules count from 0; a number out of a range that starts higher is told in that
    // range, in the same words.
    if (value || writtenAsANumber(text)) {
        throw UsageError(std::string(what) + " must be between " + std::to_string(min) + " and " +
                         std::to_string(max) + ", not " + std::string(text));
    }
    throw UsageError(error);
}

ReadWords readWords(const std::vector<std::string>& args,
                    std::span<const CommandWord* const> commands, const NoCommand& noCommand) {
    ReadWords read;
    std::vector<std::string>& operands = read.line.operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || !looksLikeAnOption(arg)) {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const auto named =
            std::find_if(commands.begin(), commands.end(),
                         [&](const CommandWord* command) { return isCalled(*command, arg); });
        if (named != commands.end()) {
            if ((*named)->answersAnywhere) {
                return {static_cast<std::size_t>(named - commands.begin()), {}};
            }
            operands.push_back(arg);
            continue;
        }
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const OptionShape* shape = anyOption(commands, name);
        if (shape == nullptr) {
            throw UsageError("unknown option " + quotedText(name));
        }
        std::string value;
        if (shape->takes == OptionTakes::Nothing) {
            if (equals != std::string::npos) {
                throw UsageError(name + " takes no value");
            }
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            throw UsageError(name + needs(*shape));
        }
        if (std::any_of(read.line.options.begin(), read.line.options.end(),
                        [&](const GivenOption& given) { return given.name == shape->name; })) {
            throw UsageError(name + " is given twice");
        }
        read.line.options.push_back({shape->name, std::move(value)});
    }

    if (operands.empty()) {
        if (!noCommand.byDefault) {
            throw UsageError(std::string(noCommand.message));
        }
        read.command = *noCommand.byDefault;
    } else {
        const auto found =
            std::find_if(commands.begin(), commands.end(), [&](const CommandWord* command) {
                return isCalled(*command, operands.front());
            });
        if (found == commands.end()) {
            throw UsageError("unknown command " + quotedText(operands.front()));
        }
        read.command = static_cast<std::size_t>(found - commands.begin());
        operands.erase(operands.begin());
    }
    const CommandWord& command = *commands[read.command];
    for (const GivenOption& given : read.line.options) {
        if (command.option(given.name) == nullptr) {
            std::string message =
                std::string(given.name) + " is for " + takers(commands, given.name) + " only";
            if (given.name == BoardOptionShape.name && !command.whyNoBoard.empty()) {
                message += "; " + std::string(command.whyNoBoard);
            }
            throw UsageError(message);
        }
    }
    return read;
}

} // namespace tarvel
