/*
 * Turns the arguments of zeltix-sim into one Command and carries it out. runSimTool drives it:
 * parseCommand strips the options, looks the command word up in a table, checks how many operands
 * follow and converts them, all without opening the state file. applyCommand then makes the
 * change, if the command has one, while show is printed from a load made after it and play is
 * handed to playCommand. Parsing gives its faults back as text, which ends in ExitUsage; faults in
 * carrying out are thrown and end in ExitFailure.
 */
#include "sim_cli.h"

#include "command_line.h"
#include "line_grammar.h"
#include "play_command.h"
#include "recording.h"
#include "registers.h"
#include "state_file.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace tarvel::zeltix_sim {

// The commands, operands and limits told here are enforced elsewhere: by Commands, by SlowestSpeed
// and FastestSpeed, and by the ranges in parseCommand. A change to one of those needs the same
// change in this text.
const char* const UsageText =
    R"(Usage: zeltix-sim [--board N] [COMMAND]

Shows and steers the simulated Tarvel Family board that the stand-in ZELTIX library
gives the panel. Changes show on a running panel at its next tick.

Commands:
  show              show the number of boards and the state of one (the default)
  boards N          set the number of boards the driver reports, 0 to 16; each
                    has lines of its own
  inputs V          set the levels of the sixteen isolated inputs, a 16-bit value
                    (bit n is IN n), for example 0x0002 for IN 1 alone
  input N|LINE LEVEL
                    set isolated input IN N (0 to 15) to 1 or 0
  lvttl N|LINE LEVEL
                    set the level applied from outside to LVTTL line N (0 to 3); the
                    panel reads it while the line's group is set as input
  play [--speed X] [--loop] FILE
                    drive the inputs from a recording, FILE.vcd or FILE.csv, in real
                    time: each change at its time after the start, then wait to the
                    recording's end; the whole file is read first, and one with a
                    fault changes nothing
  reset             one board, every line of every board 0, nothing written
  --help, -h        show this text
  --version         show the version of zeltix-sim

Options:
  --board N         the board that show, inputs, input, lvttl and play show or set,
                    one that the driver counts; board 0 without it, counted or not
  --speed X         play X times as fast, 0.001 to 1000: 2, 0.5
  --loop            play from the start again at each end, until Ctrl-C

Commands that set something print nothing when they succeed; zeltix-sim show then
shows what they did. Errors go to standard error as "zeltix-sim: REASON".

A LINE is named as the window names it, in any case, with a blank, an underscore or
nothing before its number: IN3, in_3, "IN 3", LVTTL0, lvttl_0. A LEVEL is 1, on or
high, or 0, off or low, in any case: "input 3 1", "input IN3 on" and "input in_3 HIGH"
all set IN 3.

play drives IN 0 to IN 15, and the levels applied to the LVTTL lines from outside,
from the variables of a VCD file that name lines (IN_3, in3; in any scope; others
are passed over with a note), or from a CSV file with a header such as
time,IN_3,LVTTL_0 (time in seconds, or a column time_ms, time_us or time_ns) and a
row of levels for each time. It ends at the recording's last time; Ctrl-C stops it,
with exit status 1.

Numbers are decimal, or hexadecimal with 0x. The state lives in the file named by
ZELTIX_SIM_STATE, else in $XDG_RUNTIME_DIR/zeltix-sim.state, else in a private
directory of yours under the system's temporary directory.

Exit status:
  0  done
  1  failed: the state could not be used, the board given with --board is not
     counted, a recording has a fault or play was stopped, or standard output
     could not be written
  2  bad arguments; nothing was done
)";

namespace {

// A result without a command is what marks a failure; runSimTool tests for that and not for an
// empty message.
ParsedCommand failure(std::string message) {
    return {std::nullopt, std::move(message)};
}

// A number argument within 0..max, or the message saying what is wrong with it.
std::optional<std::uint32_t> number32Argument(const std::string& text, std::uint64_t max,
                                              const std::string& what, std::string& error) {
    // The cast loses nothing as long as max itself fits in 32 bits, which holds for the limits
    // passed in this file. On a fault the result is empty and error holds the reason.
    const auto value = tarvel::numberArgument(text, max, what, error);
    return value ? std::optional(static_cast<std::uint32_t>(*value)) : std::nullopt;
}

// The line of kind that text names, by its number alone ("3") or by its name ("IN3", "in_3",
// "IN 3"), as its number.
std::optional<std::uint32_t> lineNumberArgument(const std::string& text, Line::Kind kind,
                                                std::string& error) {
    const bool isIsoInput = kind == Line::Kind::IsoInput;
    const int count = isIsoInput ? IsoInputCount : LvttlLineCount;
    const char* const what = isIsoInput ? "the input's number" : "the LVTTL line's number";
    // A number, a sign or nothing is judged as a number; any other word as a name.
    const bool looksNumeric =
        text.empty() || text[0] == '-' || text[0] == '+' || (text[0] >= '0' && text[0] <= '9');
    if (looksNumeric) {
        // The limit is the last valid number, not the count: for lvttl, 3 passes and 4 is refused.
        return number32Argument(text, static_cast<std::uint64_t>(count - 1), what, error);
    }
    const std::optional<Line> line = lineArgument(text, error);
    if (!line) {
        return std::nullopt;
    }
    // A name can be a good line of the wrong kind. "lvttl IN3 on" yields IN 3 here, and going on
    // with its number alone would set LVTTL 3, so it is refused with a pointer to "zeltix-sim
    // input 3 on|off".
    if (line->kind != kind) {
        const std::string number = std::to_string(line->number);
        error = isIsoInput ? lineName(*line) + " is an LVTTL line, which \"zeltix-sim lvttl " +
                                 number + " on|off\" sets; input takes IN 0 to IN 15"
                           : lineName(*line) + " is an isolated input, which \"zeltix-sim input " +
                                 number + " on|off\" sets; lvttl takes LVTTL 0 to LVTTL 3";
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(line->number);
}

// One command as parseCommand checks it. The same entry supplies the usage line shown when the
// number of operands is wrong.
struct Grammar {
    std::string_view name;
    Command::Kind kind;
    // Operands after the command word, with options already taken out and split line names joined.
    // parseCommand indexes words[1] and words[2] on the strength of this number, so it must cover
    // what the command's case there reads.
    std::size_t argumentCount;
    std::string_view arguments; // as the usage names them
    bool onOneBoard;            // takes --board
};

// Names are compared whole, so "input" and "inputs" do not clash and no abbreviation matches. The
// other spellings of help, "-h" and "help", are mapped to "--help" before the search and need no
// entry.
constexpr Grammar Commands[] = {
    {"show", Command::Kind::Show, 0, "", true},
    {"--help", Command::Kind::Help, 0, "", false},
    {"--version", Command::Kind::Version, 0, "", false},
    {"boards", Command::Kind::Boards, 1, " N", false},
    {"inputs", Command::Kind::Inputs, 1, " V", true},
    {"input", Command::Kind::Input, 2, " N|LINE LEVEL", true},
    {"lvttl", Command::Kind::Lvttl, 2, " N|LINE LEVEL", true},
    {"play", Command::Kind::Play, 1, " [--speed X] [--loop] FILE", true},
    {"reset", Command::Kind::Reset, 0, "", false},
};

// The lower bound keeps out zero and negative speeds, since playRecording divides by the speed.
// Both bounds are also spelled out in the message below and in UsageText.
constexpr double SlowestSpeed = 0.001;
constexpr double FastestSpeed = 1000;

// "2", "0.5": how many times as fast as recorded.
std::optional<double> speedArgument(const std::string& text, std::string& error) {
    double speed = 0;
    const auto parsed =
        std::from_chars(text.data(), text.data() + text.size(), speed, std::chars_format::fixed);
    // The end pointer must reach the end of the text, so "2x" is refused, and so is "1e3", because
    // the fixed format stops at the "e". The range is written as a negated "inside" test because
    // every comparison with NaN is false: "nan" parses as a number but fails here.
    if (parsed.ec != std::errc{} || parsed.ptr != text.data() + text.size() ||
        !(speed >= SlowestSpeed && speed <= FastestSpeed)) {
        error =
            "--speed must be a number from 0.001 to 1000, such as 2 or 0.5, not \"" + text + "\"";
        return std::nullopt;
    }
    return speed;
}

// Takes the options out of args, wherever they stand, into command: "--board N" or
// "--board=N", and so on. Gives what is wrong with them, if anything.
std::string takeOptions(std::vector<std::string>& args, Command& command) {
    // Command's speed holds a plain number that cannot tell "not given" from a given value, so
    // this flag notes it, for the test for a repeat and the test that the command is play.
    bool speedGiven = false;
    // The index moves on only past words that stay. Erasing an option brings the next word to the
    // same index: in "play --speed 2 a.vcd" both words of the option go at index 1, and a.vcd is
    // looked at there next.
    for (std::size_t i = 0; i < args.size();) {
        const std::string& arg = args[i];
        const std::size_t equals = arg.find('=');
        // Without "=", equals is npos and substr takes the whole word. "--speed=2" gives the name
        // "--speed" and, further down, the value "2".
        const std::string name = arg.substr(0, equals);
        const bool joined = equals != std::string::npos;
        if (name == "--loop") {
            if (joined) {
                return "--loop takes no value";
            }
            command.loop = true;
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Anything else stays as it was typed, "=" included, so a file named a=b.csv survives. A
        // misspelt option stays too, and is then judged as a command word or an operand.
        if (name != "--board" && name != "--speed") {
            ++i;
            continue;
        }
        // Repeats are refused rather than letting the last one win. This test comes before the
        // value is read, so a second --board is reported as a repeat even if its value is bad.
        if ((name == "--board" && command.board) || (name == "--speed" && speedGiven)) {
            return name + " is given twice";
        }
        // This guards the read of args[i + 1] below: the option is the last word and has no value
        // joined to it.
        if (!joined && i + 1 == args.size()) {
            return name + " needs a number";
        }
        // The following word is the value whatever it looks like, so "--speed --loop" is refused
        // for the bad number "--loop" instead of being read as two options.
        const std::string value = joined ? arg.substr(equals + 1) : args[i + 1];
        std::string error;
        if (name == "--board") {
            command.board = number32Argument(value, std::numeric_limits<std::uint32_t>::max(),
                                             "--board", error);
        } else if (const std::optional<double> speed = speedArgument(value, error)) {
            command.speed = *speed;
            speedGiven = true;
        }
        if (!error.empty()) {
            return error;
        }
        // "--board=1" is one word and "--board 1" two, and both words must go, or the 1 would be
        // left behind as an operand.
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i + (joined ? 1 : 2)));
    }
    // This waits until the loop is done because options may stand before the command: in "--loop
    // play a.vcd", play is in front only once --loop is gone. No words at all is refused too,
    // since that does not ask for play. If both options were given, the message names --speed.
    if ((speedGiven || command.loop) && (args.empty() || args.front() != "play")) {
        return std::string(speedGiven ? "--speed" : "--loop") + " is for play";
    }
    return {};
}

} // namespace

ParsedCommand parseCommand(const std::vector<std::string>& args) {
    Command command;
    std::vector<std::string> words = args;
    // Options go first, so that from here on words[0] is the command and the rest are its
    // operands, wherever the options stood.
    if (std::string error = takeOptions(words, command); !error.empty()) {
        return failure(error);
    }
    // With no command word the Command keeps its default kind, and a --board that was given stays
    // in force.
    if (words.empty()) {
        return {command, {}};
    }
    // "input IN 3 on", the window's name typed without quotes, as "input" "IN 3" "on"; the
    // command's own name, "lvttl", is no line.
    const std::vector<std::string> operands = joinSplitLineNames({words.begin() + 1, words.end()});
    words.resize(1);
    words.insert(words.end(), operands.begin(), operands.end());
    // A view into words[0], so words must not be changed from here on. The name may be switched to
    // "--help", while the message for an unknown command quotes words[0] as typed.
    std::string_view name = words[0];
    if (name == "-h" || name == "help") {
        name = "--help";
    }
    const auto* grammar = std::find_if(std::begin(Commands), std::end(Commands),
                                       [&](const Grammar& known) { return known.name == name; });
    if (grammar == std::end(Commands)) {
        return failure("unknown command \"" + words[0] + "\"");
    }
    // Counted after the joining above: "input IN 3 on" has become "input", "IN 3", "on", which
    // makes the two operands that input needs.
    if (words.size() - 1 != grammar->argumentCount) {
        return failure("usage: zeltix-sim " +
                       std::string(grammar->onOneBoard ? "[--board N] " : "") +
                       std::string(grammar->name) + std::string(grammar->arguments));
    }
    // Refused rather than ignored, so that "--board 1 reset" cannot pass for a reset of board 1
    // and then clear every board.
    if (command.board && !grammar->onOneBoard) {
        return failure("--board is for show, inputs, input, lvttl and play; " +
                       std::string(grammar->name) + " is for every board at once");
    }
    command.kind = grammar->kind;
    std::string error;
    // Both start out filled, so a command that has no number or no level passes the test after the
    // switch. Empty then means that a conversion failed and error says why.
    std::optional<std::uint32_t> value = 0;
    std::optional<bool> on = false;
    switch (command.kind) {
    case Command::Kind::Boards:
        value = number32Argument(words[1], stand_in::MaxSimulatedBoards, "the board count", error);
        break;
    case Command::Kind::Inputs:
        value = number32Argument(words[1], 0xFFFF, "the inputs' value", error);
        break;
    case Command::Kind::Input:
        value = lineNumberArgument(words[1], Line::Kind::IsoInput, error);
        // The level is read only when the line was good, so the message is about the first operand
        // at fault and is not overwritten by one about the second.
        on = value ? levelArgument(words[2], "the level", error) : on;
        break;
    case Command::Kind::Lvttl:
        value = lineNumberArgument(words[1], Line::Kind::Lvttl, error);
        on = value ? levelArgument(words[2], "the level", error) : on;
        break;
    case Command::Kind::Play:
        if (!recording::isRecordingName(words[1])) {
            return failure("play takes a recording, a .vcd or .csv file, not \"" + words[1] + "\"");
        }
        command.file = words[1];
        break;
    default:
        break;
    }
    // One test serves all the cases above; past it both values are there, which the two
    // dereferences below rely on.
    if (!value || !on) {
        return failure(error);
    }
    command.value = *value;
    command.on = *on;
    return {command, {}};
}

// Throws when --board names a board beyond the count: with 2 boards, 1 passes and 2 is refused.
// Without --board nothing is checked, so board 0 can be shown and set even when the count is 0.
void checkCounted(const Command& command, const stand_in::BoardState& board) {
    if (command.board && *command.board >= board.boardCount) {
        throw std::runtime_error(noSuchBoard(*command.board, board.boardCount) +
                                 "; \"zeltix-sim boards N\" sets how many it sees");
    }
}

void applyCommand(const Command& command, stand_in::StateFile& state) {
    // Checked in the same step as the change, so the count cannot change in between.
    const auto onTheBoard = [&](const std::function<void(stand_in::BoardState&)>& change) {
        state.updateLines(
            [&](stand_in::BoardState& lines) {
                // The check comes before the change, so for a board that is not counted it throws
                // with lines still as they were.
                checkCounted(command, lines);
                change(lines);
            },
            command.board.value_or(0));
    };
    switch (command.kind) {
    case Command::Kind::Boards:
        // This and reset go straight to the state without checkCounted: they concern every board,
        // and parseCommand has already refused --board for them.
        state.storeBoardCount(command.value);
        break;
    case Command::Kind::Inputs:
        onTheBoard([&](stand_in::BoardState& lines) {
            // parseCommand limited the value to 0xFFFF, so the cast keeps all of it.
            lines.isoInputs = static_cast<std::uint16_t>(command.value);
        });
        break;
    case Command::Kind::Input:
        onTheBoard([&](stand_in::BoardState& lines) {
            stand_in::applyOutsideLevel(
                lines, {Line::Kind::IsoInput, static_cast<int>(command.value)}, command.on);
        });
        break;
    case Command::Kind::Lvttl:
        onTheBoard([&](stand_in::BoardState& lines) {
            stand_in::applyOutsideLevel(lines, {Line::Kind::Lvttl, static_cast<int>(command.value)},
                                        command.on);
        });
        break;
    case Command::Kind::Reset:
        state.reset();
        break;
    // Nothing to change for these. runSimTool prints the state for show after this call, and deals
    // with the other three before it opens the state file.
    case Command::Kind::Show:
    case Command::Kind::Help:
    case Command::Kind::Version:
    case Command::Kind::Play:
        break;
    }
}

std::string describeState(const stand_in::BoardState& state, std::uint32_t board) {
    std::ostringstream text;
    // Formats in a stream of its own, so base and fill do not carry over to the decimal numbers in
    // text. The width must be set right before the value, as the next item written uses it up:
    // hex(0x1F, 4) gives "0x001F".
    const auto hex = [](unsigned value, int digits) {
        std::ostringstream out;
        out << "0x" << std::hex << std::uppercase;
        out.width(digits);
        out.fill('0');
        out << value;
        return out.str();
    };
    const auto bit = [](unsigned word, int n) {
        return (word >> n) & 1u;
    };
    text << "Boards: " << state.boardCount << '\n';
    text << "Board shown: " << board << '\n';
    text << "Isolated inputs: " << hex(state.isoInputs, 4) << '\n';
    for (int n = 0; n < IsoInputCount; ++n) {
        text << "  IN " << n << ": " << bit(state.isoInputs, n) << '\n';
    }
    const std::uint8_t levels = stand_in::lvttlLevels(state);
    text << "LVTTL levels read: " << hex(levels, 2) << '\n';
    for (int line = 0; line < LvttlLineCount; ++line) {
        // Direction belongs to the group, while the level is looked up by the line's bit from
        // LvttlLineBit. The outside and written levels are printed next to the one read, so a
        // reader can compare all three.
        const int group = lvttlGroupOfLine(line);
        const int lineBit = LvttlLineBit[line];
        const bool output = lvttlGroupIsOutput(state.lvttlDir, group);
        text << "  LVTTL " << line << ": " << bit(levels, lineBit) << " (group " << group << ' '
             << (output ? "output" : "input") << ", outside " << bit(state.lvttlOutside, lineBit)
             << ", written " << bit(state.lvttlData, lineBit) << ")\n";
    }
    text << "LVTTL data written: " << hex(state.lvttlData, 2) << '\n';
    text << "LVTTL direction written: " << hex(state.lvttlDir, 2) << '\n';
    for (int group = 0; group < LvttlGroupCount; ++group) {
        text << "  group " << group << ": "
             << (lvttlGroupIsOutput(state.lvttlDir, group) ? "output" : "input") << '\n';
    }
    return text.str();
}

int runSimTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               DeadlineClock& clock) {
    const ParsedCommand parsed = parseCommand(args);
    if (!parsed.command) {
        err << "zeltix-sim: " << parsed.error << "\nTry 'zeltix-sim --help'.\n";
        return ExitUsage;
    }
    // Help and version return before the state path is even worked out, so they still answer when
    // the state cannot be used.
    switch (parsed.command->kind) {
    case Command::Kind::Help:
        out << UsageText;
        return finishOutput(out, err, "zeltix-sim", ExitSuccess);
    case Command::Kind::Version:
        out << "zeltix-sim " TARVEL_VERSION "\n";
        return finishOutput(out, err, "zeltix-sim", ExitSuccess);
    default:
        break;
    }
    try {
        if (parsed.command->kind == Command::Kind::Play) {
            // playCommand reports a bad recording or a stopped play through its exit status, which
            // is passed on here. It throws for a state file that cannot be used, which is why the
            // call stands inside the try.
            return finishOutput(out, err, "zeltix-sim", playCommand(*parsed.command, err, clock));
        }
        const auto path = stand_in::defaultStatePath();
        stand_in::StateFile state = stand_in::StateFile::openFile(path);
        // Comes before the printing below. For show it changes nothing and checks nothing, so show
        // makes its own check of --board.
        applyCommand(*parsed.command, state);
        // Only show prints: a command that sets something says nothing when it succeeds.
        if (parsed.command->kind == Command::Kind::Show) {
            const std::uint32_t board = parsed.command->board.value_or(0);
            const stand_in::BoardState shown = state.load(board);
            // The check and the report use the same loaded copy, so the count that let the board
            // through is the count printed. It runs before any output, so a refused board prints
            // only the error.
            checkCounted(*parsed.command, shown);
            out << "State file: " << path.string() << '\n' << describeState(shown, board);
        }
    } catch (const std::exception& error) {
        // A refused state file, and anything else in the way of the state: a name that cannot
        // be converted, memory running out.
        err << "zeltix-sim: " << error.what() << '\n';
        return ExitFailure;
    }
    return finishOutput(out, err, "zeltix-sim", ExitSuccess);
}

} // namespace tarvel::zeltix_sim
