// zeltix-sim as the user meets it: commands, bad arguments, and state files it must refuse.
#include "sim_tool_fixture.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <streambuf>

namespace tarvel::sim {
namespace {

using tarvel::testing::readFile;
using tarvel::testing::writeFile;

TEST_F(SimToolTest, FreshStateIsOneBoardWithEveryLineLow) {
    const ToolRun show = run({});
    ASSERT_EQ(show.status, 0) << show.err;
    // Compares the whole state with a default SimState, so a register that the text checks below
    // do not mention must be at its default too.
    EXPECT_EQ(stateNow(), SimState{});
    EXPECT_NE(show.out.find("Boards: 1\n"), std::string::npos);
    EXPECT_NE(show.out.find("Isolated inputs: 0x0000\n"), std::string::npos);
}

// The tool alone and show print the same: the state file's name, then the whole state.
TEST_F(SimToolTest, ShowPrintsTheFileAndTheWholeState) {
    ASSERT_EQ(run({"inputs", "0x0102"}).status, 0);
    const std::string expected = "State file: " + statePath().string() + "\n" +
                                 describeState(SharedState::openFile(statePath()).load());
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"show"}}) {
        const ToolRun show = run(args);
        EXPECT_EQ(show.status, 0) << show.err;
        EXPECT_EQ(show.out, expected);
        // The expected text comes from describeState(), so it would follow any change made there.
        // The fixed count of 28 lines does not, and catches a line added or dropped.
        EXPECT_EQ(std::count(show.out.begin(), show.out.end(), '\n'), 28) << show.out;
    }
}

// The commands run in order on one state file, and expected is the whole state after the last of
// them. The name becomes part of the test's name, so it must be unique in the table and hold no
// blanks.
struct CommandCase {
    const char* name;
    std::vector<std::vector<std::string>> commands;
    SimState expected;
};

// The data and direction registers keep their defaults, so each row built with this also demands
// that its commands leave those two alone. Rows that do not set the board count pass 1, the count
// of a fresh state.
SimState withState(std::uint32_t boards, std::uint16_t inputs, std::uint8_t outside) {
    SimState state;
    state.boardCount = boards;
    state.isoInputs = inputs;
    state.lvttlOutside = outside;
    return state;
}

// Input N is bit N: inputs 15 and 1 on give 0x8002, and 15 off again leaves 0x0002. Clearing
// inputs 0, 1 and 2 of 0xFFFF leaves 0xFFF8. LVTTL 0 and 3 are bits 0 and 5, so 0x01 + 0x20 =
// 0x21, and LVTTL 2 on bit 4 adds 0x10 to make 0x31.
const CommandCase CommandCases[] = {
    {"BoardsZero", {{"boards", "0"}}, withState(0, 0, 0)},
    {"BoardsAllBitsSet", {{"boards", "4294967295"}}, withState(4294967295u, 0, 0)},
    {"BoardsHex", {{"boards", "0x2"}}, withState(2, 0, 0)},
    {"InputsWord", {{"inputs", "0xA5C3"}}, withState(1, 0xA5C3, 0)},
    {"InputsDecimalMax", {{"inputs", "65535"}}, withState(1, 0xFFFF, 0)},
    {"OneInputOnThenOff",
     {{"input", "15", "on"}, {"input", "1", "on"}, {"input", "15", "off"}},
     withState(1, 0x0002, 0)},
    // LVTTL lines 2 and 3 sit on bits 4 and 5.
    {"LvttlOutsideLevels", {{"lvttl", "0", "on"}, {"lvttl", "3", "on"}}, withState(1, 0, 0x21)},
    // The tools' one grammar: a line by number or by name, a level in any of its words.
    {"InputNumberAndOne", {{"input", "3", "1"}}, withState(1, 0x0008, 0)},
    {"InputNameAndOn", {{"input", "IN3", "on"}}, withState(1, 0x0008, 0)},
    {"InputUnderscoreAndHigh", {{"input", "in_3", "HIGH"}}, withState(1, 0x0008, 0)},
    {"InputWithABlank", {{"input", "In 15", "High"}}, withState(1, 0x8000, 0)},
    {"InputNameInTwoWords", {{"input", "IN", "3", "on"}}, withState(1, 0x0008, 0)},
    {"InputOffWords",
     {{"inputs", "0xFFFF"}, {"input", "0", "0"}, {"input", "IN1", "OFF"}, {"input", "in2", "low"}},
     withState(1, 0xFFF8, 0)},
    {"LvttlNames",
     {{"lvttl", "LVTTL0", "on"}, {"lvttl", "lvttl_3", "high"}, {"lvttl", "LVTTL", "2", "1"}},
     withState(1, 0, 0x31)},
    {"Reset", {{"boards", "3"}, {"inputs", "7"}, {"lvttl", "1", "on"}, {"reset"}}, SimState{}},
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// CommandCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.name;
}

class SimToolCommandTest : public SimToolTest, public ::testing::WithParamInterface<CommandCase> {};

// Each command says nothing; show then reads back what they did.
TEST_P(SimToolCommandTest, SetsTheStateQuietly) {
    for (const auto& command : GetParam().commands) {
        const ToolRun result = run(command);
        // Stops at the first command that fails, since the later ones and the final state would
        // only repeat the same trouble.
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "") << command[0] << " printed something";
        EXPECT_EQ(result.err, "") << command[0] << " printed something";
    }
    EXPECT_EQ(stateNow(), GetParam().expected);
    const ToolRun show = run({"show"});
    EXPECT_EQ(show.out,
              "State file: " + statePath().string() + "\n" + describeState(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Commands, SimToolCommandTest, ::testing::ValuesIn(CommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimToolTest, ShowsEveryLineWithItsGroupAndLevel) {
    SharedState state = SharedState::openFile(statePath());
    // Sets the registers directly, because the lines shown depend on data and direction as well as
    // on the levels from outside.
    state.updateLines([](SimState& lines) {
        lines.isoInputs = 0x8002;
        lines.lvttlOutside = 0x02; // LVTTL 1 high from outside
        lines.lvttlData = 0x11;    // LVTTL 0 and LVTTL 2 written high
        lines.lvttlDir = 0x02;     // group 1 output
    });
    const ToolRun show = run({"show"});
    ASSERT_EQ(show.status, 0) << show.err;
    // An input group reads the outside level and an output group the written one. LVTTL 0 is an
    // input with outside 0, so it reads 0 although 1 was written; LVTTL 1 reads its outside 1
    // (0x02); LVTTL 2 is an output and reads its written 1 (0x10). Together that is 0x12.
    for (const char* line :
         {"  IN 1: 1\n", "  IN 2: 0\n", "  IN 15: 1\n", "Isolated inputs: 0x8002\n",
          "LVTTL levels read: 0x12\n", "  LVTTL 0: 0 (group 0 input, outside 0, written 1)\n",
          "  LVTTL 1: 1 (group 0 input, outside 1, written 0)\n",
          "  LVTTL 2: 1 (group 1 output, outside 0, written 1)\n",
          "  LVTTL 3: 0 (group 1 output, outside 0, written 0)\n", "LVTTL data written: 0x11\n",
          "LVTTL direction written: 0x02\n"}) {
        // Each text runs to its line break, so a longer value that merely starts the same does not
        // pass.
        EXPECT_NE(show.out.find(line), std::string::npos) << "missing: " << line << show.out;
    }
}

TEST_F(SimToolTest, HelpExplainsEveryCommandAndTheExitStatus) {
    for (const char* option : {"--help", "-h"}) {
        const ToolRun help = run({option});
        EXPECT_EQ(help.status, 0) << option;
        EXPECT_EQ(help.err, "") << option;
        for (const char* text :
             {"show", "boards N", "inputs V", "input N|LINE LEVEL", "lvttl N|LINE LEVEL", "reset",
              "--help", "--version", "0 ", "1 ", "2 "}) {
            EXPECT_NE(help.out.find(text), std::string::npos) << option << ": " << text;
        }
    }
    // A state file appears as soon as a command opens the board, so its absence shows that help
    // was answered without doing so.
    EXPECT_FALSE(std::filesystem::exists(statePath())) << "help must not touch the board";
}

TEST_F(SimToolTest, VersionIsTheProjectsOwn) {
    const ToolRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // The literals are joined when compiled, so TARVEL_VERSION has to be a macro for a string
    // literal.
    EXPECT_EQ(version.out, "zeltix-sim " TARVEL_VERSION "\n");
    EXPECT_EQ(version.err, "");
    EXPECT_FALSE(std::filesystem::exists(statePath())) << "--version must not touch the board";
}

// Standard output that takes nothing, as a full disk or a closed pipe does: what the tool had to
// say is lost, which is a failure, whatever else went well.
class RefusingOutput : public std::streambuf {
protected:
    // The class sets up no buffer, so the first character written already lands here, and the
    // end-of-file answer makes the stream go bad.
    int_type overflow(int_type /*c*/) override { return traits_type::eof(); }
};

TEST_F(SimToolTest, OutputThatCannotBeWrittenIsAFailure) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"show"}, {"--help"}, {"--version"}}) {
        // Made anew for each command, because a stream that has gone bad stays bad and would fail
        // the next command for the wrong reason. runSimTool() is called directly so that this
        // stream can be handed to it.
        RefusingOutput refusing;
        std::ostream out(&refusing);
        std::ostringstream err;
        EXPECT_EQ(runSimTool(args, out, err), 1) << args[0];
        // Only the start is compared: the rest may give the system's reason, and this stream
        // buffer sets none.
        EXPECT_EQ(err.str().rfind("zeltix-sim: cannot write to standard output", 0), 0u)
            << args[0] << ": " << err.str();
    }
    // A command that has nothing to say succeeds as ever.
    RefusingOutput refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    // Flushing this stream does no harm, as the default sync() succeeds. Only a character actually
    // written could make the command fail.
    EXPECT_EQ(runSimTool({"inputs", "1"}, out, err), 0) << err.str();
}

struct BadArgumentsCase {
    const char* name;
    std::vector<std::string> args;
    const char* says; // part of the message on stderr
};

// 4294967296 is 2^32, one more than the largest count, and 18446744073709551616 is 2^64, which
// even a 64-bit integer cannot hold. Both must be quoted back in full, not wrapped or cut. Line
// names are quoted in their standard form instead, so lvttl4 is answered as LVTTL 4 and IN_16 as
// IN 16. A line of the other kind is answered with the command that does set it.
const BadArgumentsCase BadArgumentsCases[] = {
    {"UnknownCommand", {"frobnicate"}, "unknown command \"frobnicate\""},
    {"MissingNumber", {"boards"}, "usage: zeltix-sim boards N"},
    {"ExtraWord", {"show", "all"}, "usage: zeltix-sim show"},
    {"ExtraWordAfterLevel", {"input", "1", "on", "now"}, "usage: zeltix-sim input N|LINE LEVEL"},
    {"ExtraWordAfterVersion", {"--version", "now"}, "usage: zeltix-sim --version"},
    // Every number out of range, however far, negative or not, is judged alike.
    {"CountTooLarge", {"boards", "4294967296"}, "between 0 and 4294967295, not 4294967296"},
    {"CountPastSixtyFourBits",
     {"boards", "18446744073709551616"},
     "between 0 and 4294967295, not 18446744073709551616"},
    {"NegativeCount", {"boards", "-1"}, "between 0 and 4294967295, not -1"},
    {"NegativeInput", {"input", "-1", "on"}, "between 0 and 15, not -1"},
    {"HexWithoutDigits", {"boards", "0x"}, "must be a number"},
    {"TrailingGarbage", {"boards", "12abc"}, "must be a number"},
    {"Blank", {"boards", ""}, "must be a number"},
    {"InputsTooWide", {"inputs", "0x10000"}, "between 0 and 65535"},
    {"NoSuchInput", {"input", "16", "on"}, "between 0 and 15"},
    {"BadLevel",
     {"input", "1", "maybe"},
     R"(the level must be 1 or 0, on or off, high or low, not "maybe")"},
    {"NoSuchLvttlLine", {"lvttl", "4", "on"}, "between 0 and 3"},
    {"NoSuchInputByName",
     {"input", "IN_16", "on"},
     "there is no line IN 16: the isolated inputs are IN 0 to IN 15"},
    {"NoSuchLvttlByName", {"lvttl", "lvttl4", "on"}, "there is no line LVTTL 4"},
    {"UnknownName", {"input", "foo", "on"}, R"(unknown line "foo": the lines are IN 0 to IN 15)"},
    {"LvttlLineAsInput",
     {"input", "LVTTL0", "on"},
     R"(LVTTL 0 is an LVTTL line, which "zeltix-sim lvttl 0 on|off" sets)"},
    {"InputAsLvttlLine",
     {"lvttl", "IN 2", "on"},
     R"(IN 2 is an isolated input, which "zeltix-sim input 2 on|off" sets)"},
};

// Has the same purpose as the PrintTo for CommandCase: a failure names the case rather than
// dumping its bytes.
void PrintTo(const BadArgumentsCase& c, std::ostream* out) {
    *out << c.name;
}

class SimToolBadArgumentsTest : public SimToolTest,
                                public ::testing::WithParamInterface<BadArgumentsCase> {};

TEST_P(SimToolBadArgumentsTest, ExitsWithTwoAndChangesNothing) {
    // Starts from inputs that differ from a fresh state, so a command that reset or recreated the
    // file before failing would show in the comparison of bytes below.
    ASSERT_EQ(run({"inputs", "0x1234"}).status, 0);
    const std::string before = readFile(statePath());

    const ToolRun result = run(GetParam().args);

    // Status 2 is for arguments the tool cannot accept. A state file it refuses or output it
    // cannot write gives 1, so scripts can tell the two apart.
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(GetParam().says), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_EQ(readFile(statePath()), before);
}

INSTANTIATE_TEST_SUITE_P(Arguments, SimToolBadArgumentsTest, ::testing::ValuesIn(BadArgumentsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimToolTest, BadArgumentsDoNotCreateTheStateFile) {
    // The arguments have to be judged before the state file is opened, since opening it is what
    // creates it.
    EXPECT_EQ(run({"boards", "many"}).status, 2);
    EXPECT_FALSE(std::filesystem::exists(statePath()));
}

struct BadFileCase {
    const char* name;
    // A std::string rather than a C string, because the file's bytes may include zeros, which
    // would end a C string early.
    std::string contents;
    const char* says;
};

// Each row breaks one thing. The replace calls swap one byte for one, so the length stays 32 and
// the size check passes, leaving the changed field as the only reason to refuse. The file of x's
// is likewise StateFileSize long, so it gets as far as the check on how the file begins.
const BadFileCase BadFileCases[] = {
    {"Truncated", validState().substr(0, 16), "16 bytes long, not 32"},
    {"Empty", "", "0 bytes long, not 32"},
    {"TooLong", validState() + "x", "33 bytes long, not 32"},
    {"WrongMagic", std::string(StateFileSize, 'x'), "not a simulated board's state file"},
    {"UnknownVersion", validState().replace(8, 1, "\x02"), "unknown format version"},
    {"ReservedFieldSet", validState().replace(28, 1, "\x01"), "reserved fields"},
    {"UnknownLineBits", validState().replace(21, 1, "\x01"), "unknown bits"},
};

void PrintTo(const BadFileCase& c, std::ostream* out) {
    *out << c.name;
}

class SimToolBadFileTest : public SimToolTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(SimToolBadFileTest, RefusesAndLeavesTheFileAlone) {
    writeFile(statePath(), GetParam().contents);

    // A command that would write to the file if it were accepted, so leaving the contents alone is
    // a real test and not just the effect of reading.
    const ToolRun result = run({"inputs", "0xFFFF"});

    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(GetParam().says), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(statePath().string()), std::string::npos) << result.err;
    // This matters most for the empty file: it must stay empty and not be filled in as if it were
    // new.
    EXPECT_EQ(readFile(statePath()), GetParam().contents);
}

INSTANTIATE_TEST_SUITE_P(Files, SimToolBadFileTest, ::testing::ValuesIn(BadFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvel::sim
