// How both command-line tools read their command line, so that a script meets one judgement of
// it in either: options anywhere, as "--name VALUE" or "--name=VALUE"; each option at most once;
// "--" ends the options, and what follows are operands even where they start with a dash; "-"
// alone and a negative number ("-1") are operands, never options, which a command judges as
// what they are. An option is declared once, with what it takes and
// where its value goes; the commands that take it are the commands whose options hold it, so
// that the message refusing it elsewhere names them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvel {

// The command line cannot be taken as it is: the tools say why and exit ExitUsage, having done
// nothing.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What an option takes after its name, as the message for a missing value names it.
enum class OptionTakes { Nothing, Number, Duration, Text };

struct OptionShape {
    std::string_view name; // "--board"
    OptionTakes takes;
};

// An option of the commands whose values are Fields: store judges the value, throwing
// UsageError for one it cannot take, and puts it where it goes. An option that takes nothing is
// stored with an empty value.
template <class Fields> struct Option {
    OptionShape shape;
    void (*store)(Fields& fields, std::string_view value);
};

// The shape of the option of options named name, if there is one: for the command's word in a
// tool's table (optionIn<WatchCommandOptions>).
template <const auto& options> const OptionShape* optionIn(std::string_view name) {
    const auto* found = std::find_if(std::begin(options), std::end(options),
                                     [&](const auto& option) { return option.shape.name == name; });
    return found == std::end(options) ? nullptr : &found->shape;
}

// For a command that takes no option.
inline const OptionShape* noOption(std::string_view /*name*/) {
    return nullptr;
}

// A command as the reader meets it in a tool's table.
struct CommandWord {
    std::string_view name;
    // Other words for the same command, "-h" for "--help".
    std::string_view alsoCalled[2] = {};
    // Answered wherever it stands, whatever else the line holds: "--help" of tarvel-io.
    bool answersAnywhere = false;
    // The option of this command named so, if it takes one.
    const OptionShape* (*option)(std::string_view name) = &noOption;
    // Why it takes no --board, if that needs saying: "boards is for every board at once".
    std::string_view whyNoBoard = {};
};

struct GivenOption {
    std::string_view name; // as declared
    std::string value;
};

// The words after the command's name: its options, each once and in the order given, and its
// operands.
struct CommandLine {
    std::vector<GivenOption> options;
    std::vector<std::string> operands;
};

// How a tool without a command word answers: with its default command, or with message.
struct NoCommand {
    std::optional<std::size_t> byDefault;
    std::string_view message;
};

struct ReadWords {
    std::size_t command = 0; // in the table
    CommandLine line;
};

// The number text gives for what (an option, "the board count"), from min to max, judged as
// numberArgument judges one, with a range that may start above 0. Throws UsageError: "--changes
// must be between 1 and 4294967295, not 0", "the board count must be a number, ...".
std::uint64_t usageNumber(std::string_view text, std::uint64_t min, std::uint64_t max,
                          std::string_view what);

// Reads args (without the program's name) against the commands of a tool. Throws UsageError:
// "unknown option "--x"", "--json takes no value", "--board needs a number", "--board is given
// twice", "unknown command "x"", "--timeout is for wait only" (with the command's
// whyNoBoard after a semicolon for --board), or the message of noCommand.
ReadWords readWords(const std::vector<std::string>& args,
                    std::span<const CommandWord* const> commands, const NoCommand& noCommand);

template <class Command> struct ReadCommandOf {
    const Command* command = nullptr;
    CommandLine line;
};

// readWords over a tool's table of commands, each with its CommandWord as its member word.
template <class Command, std::size_t N>
ReadCommandOf<Command> readCommand(const std::vector<std::string>& args,
                                   const Command* const (&commands)[N],
                                   const NoCommand& noCommand) {
    std::array<const CommandWord*, N> words{};
    std::transform(std::begin(commands), std::end(commands), words.begin(),
                   [](const Command* command) { return &command->word; });
    ReadWords read = readWords(args, words, noCommand);
    return {commands[read.command], std::move(read.line)};
}

// The given options of line into fields, each by the store of its declaration among options.
template <class Fields, std::size_t N>
void takeOptions(const CommandLine& line, const Option<Fields> (&options)[N], Fields& fields) {
    for (const GivenOption& given : line.options) {
        for (const Option<Fields>& option : options) {
            if (option.shape.name == given.name) {
                option.store(fields, given.value);
            }
        }
    }
}

} // namespace tarvel
