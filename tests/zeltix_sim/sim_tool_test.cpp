// zeltix-sim as the user meets it: commands, bad arguments, and state files it must refuse.
#include "sim_tool_fixture.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <streambuf>

namespace tarvel::zeltix_sim {
namespace {

using tarvel::testing::oldLayoutState;
using tarvel::testing::readFile;
using tarvel::testing::validState;
using tarvel::testing::writeFile;

// The fixture names a path but makes no file, so the bare command has to create the board. The
// state is read back through StateFile first, so a wrong default and a wrong printout fail on
// different lines.
TEST_F(SimToolTest, FreshStateIsOneBoardWithEveryLineLow) {
    const ToolRun show = run({});
    ASSERT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(stateNow(), stand_in::BoardState{});
    EXPECT_NE(show.out.find("Boards: 1\n"), std::string::npos);
    EXPECT_NE(show.out.find("Isolated inputs: 0x0000\n"), std::string::npos);
}

// The tool alone and show print the same: the state file's name, then the whole state.
TEST_F(SimToolTest, ShowPrintsTheFileAndTheWholeState) {
    // 0x0102 raises IN 1 and IN 8, so the report compared below is not that of an untouched board.
    ASSERT_EQ(run({"inputs", "0x0102"}).status, 0);
    const std::string expected = "State file: " + statePath().string() + "\n" +
                                 describeState(stand_in::StateFile::openFile(statePath()).load());
    // The vector type is spelled out on the first element because the loop's range is deduced from
    // it; the bare {"show"} then converts to that type.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"show"}}) {
        const ToolRun show = run(args);
        EXPECT_EQ(show.status, 0) << show.err;
        EXPECT_EQ(show.out, expected);
        // The expected text comes from describeState itself, so comparing with it cannot show that
        // describeState has lost a line. The fixed count can, and it has to change along with the
        // report's length.
        EXPECT_EQ(std::count(show.out.begin(), show.out.end(), '\n'), 29) << show.out;
    }
}

// A sequence of command lines run one after another on the same state file, and the whole board
// they must leave behind.
struct CommandCase {
    // Becomes the last part of the test's name, so it must be unique within its table and made of
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Each inner vector holds the words of one call, without the program's name. Nothing but the
    // state file and the fixture's clock carries over from one call to the next.
    std::vector<std::vector<std::string>> commands;
    // Compared as a whole, so a command that sets its own line rightly but disturbs another field
    // still fails.
    stand_in::BoardState expected;
};

// Fields not named here keep the defaults of BoardState, so a case built with this also expects
// the LVTTL data and direction registers to be untouched. The outside argument is the register's
// value, not a line number: LVTTL 0, 1, 2 and 3 are bits 0, 1, 4 and 5.
stand_in::BoardState withState(std::uint32_t boards, std::uint16_t inputs, std::uint8_t outside) {
    stand_in::BoardState state;
    state.boardCount = boards;
    state.isoInputs = inputs;
    state.lvttlOutside = outside;
    return state;
}

// Sequences show that a command changes its own bit alone: IN 15 and IN 1 on give 0x8002, and IN
// 15 off leaves 0x0002. Likewise 0xFFFF with IN 0, 1 and 2 taken low is 0xFFF8, and LVTTL 0, 3 and
// 2 high are 0x01 + 0x20 + 0x10 = 0x31. The Reset case first moves the count, the inputs and an
// LVTTL line off their defaults, so that a reset which missed one of them would be seen.
const CommandCase CommandCases[] = {
    {"BoardsZero", {{"boards", "0"}}, withState(0, 0, 0)},
    {"BoardsTheMost", {{"boards", "16"}}, withState(16, 0, 0)},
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
    {"Reset",
     {{"boards", "3"}, {"inputs", "7"}, {"lvttl", "1", "on"}, {"reset"}},
     stand_in::BoardState{}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.name;
}

class SimToolCommandTest : public SimToolTest, public ::testing::WithParamInterface<CommandCase> {};

// Each command says nothing; show then reads back what they did.
TEST_P(SimToolCommandTest, SetsTheStateQuietly) {
    for (const auto& command : GetParam().commands) {
        const ToolRun result = run(command);
        // ASSERT rather than EXPECT: later commands build on this one, so going on after a failure
        // would only add misleading mismatches.
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "") << command[0] << " printed something";
        EXPECT_EQ(result.err, "") << command[0] << " printed something";
    }
    // The stored state is checked before the printed one. If this passes and the comparison with
    // show fails, the fault lies in the printing and not in what was written.
    EXPECT_EQ(stateNow(), GetParam().expected);
    const ToolRun show = run({"show"});
    EXPECT_EQ(show.out,
              "State file: " + statePath().string() + "\n" + describeState(GetParam().expected));
}

// The lambda puts the case's name where GoogleTest would put an index, so a single case can be
// picked by filter, as in Commands/SimToolCommandTest.SetsTheStateQuietly/Reset.
INSTANTIATE_TEST_SUITE_P(Commands, SimToolCommandTest, ::testing::ValuesIn(CommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimToolTest, ShowsEveryLineWithItsGroupAndLevel) {
    // The registers are written through StateFile because the data and direction values wanted
    // here are not something the tool's input and lvttl commands set; those set levels from
    // outside.
    stand_in::StateFile state = stand_in::StateFile::openFile(statePath());
    state.updateLines([](stand_in::BoardState& lines) {
        lines.isoInputs = 0x8002;
        lines.lvttlOutside = 0x02; // LVTTL 1 high from outside
        lines.lvttlData = 0x11;    // LVTTL 0 and LVTTL 2 written high
        lines.lvttlDir = 0x02;     // group 1 output
    });
    const ToolRun show = run({"show"});
    ASSERT_EQ(show.status, 0) << show.err;
    for (const char* line :
         {"  IN 1: 1\n", "  IN 2: 0\n", "  IN 15: 1\n", "Isolated inputs: 0x8002\n",
          "LVTTL levels read: 0x12\n", "  LVTTL 0: 0 (group 0 input, outside 0, written 1)\n",
          "  LVTTL 1: 1 (group 0 input, outside 1, written 0)\n",
          "  LVTTL 2: 1 (group 1 output, outside 0, written 1)\n",
          "  LVTTL 3: 0 (group 1 output, outside 0, written 0)\n", "LVTTL data written: 0x11\n",
          "LVTTL direction written: 0x02\n"}) {
        // The whole output goes into the failure message, since the missing line alone would not
        // show what was printed in its place.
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
    // SetUp only puts the path into the environment, so a file found here could only have been
    // made by the tool while it answered.
    EXPECT_FALSE(std::filesystem::exists(statePath())) << "help must not touch the board";
}

TEST_F(SimToolTest, VersionIsTheProjectsOwn) {
    const ToolRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // TARVEL_VERSION is joined to its neighbours as adjacent string literals, so the build must
    // define it as a quoted string; a bare number would not compile.
    EXPECT_EQ(version.out, "zeltix-sim " TARVEL_VERSION "\n");
    EXPECT_EQ(version.err, "");
    EXPECT_FALSE(std::filesystem::exists(statePath())) << "--version must not touch the board";
}

// Standard output that takes nothing, as a full disk or a closed pipe does: what the tool had to
// say is lost, which is a failure, whatever else went well.
class RefusingOutput : public std::streambuf {
protected:
    // The base class starts without a buffer, so each character written arrives here. Answering
    // eof makes the ostream set its badbit, which is how the loss becomes visible to the tool.
    int_type overflow(int_type /*c*/) override { return traits_type::eof(); }
};

TEST_F(SimToolTest, OutputThatCannotBeWrittenIsAFailure) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"show"}, {"--help"}, {"--version"}}) {
        // Made anew on each turn, because a stream that has failed stays failed and would spoil
        // the next case. The buffer is declared before the stream that points to it, so it also
        // outlives it.
        RefusingOutput refusing;
        std::ostream out(&refusing);
        std::ostringstream err;
        // runSimTool is called directly because the fixture's run() supplies an output stream that
        // accepts everything.
        EXPECT_EQ(runSimTool(args, out, err, clock_), 1) << args[0];
        // rfind with position 0 can match only at the very start, so this is a prefix test. What
        // follows the prefix, such as the system's reason, is left open.
        EXPECT_EQ(err.str().rfind("zeltix-sim: cannot write to standard output", 0), 0u)
            << args[0] << ": " << err.str();
    }
    // A command that has nothing to say succeeds all the same.
    RefusingOutput refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    // This command prints nothing, so the refusing buffer is never asked to take a character and
    // the stream stays good. Success must depend on lost output, not on the state of the device
    // alone.
    EXPECT_EQ(runSimTool({"inputs", "1"}, out, err, clock_), 0) << err.str();
}

// A command line to be refused for its wording alone, before the board is touched.
struct BadArgumentsCase {
    const char* name;
    std::vector<std::string> args;
    // Only looked for within standard error, so extra words around it would pass; where the full
    // text matters, the case belongs in WholeAnswerCases.
    const char* says; // part of the message on stderr
};

const BadArgumentsCase BadArgumentsCases[] = {
    {"UnknownCommand", {"frobnicate"}, "unknown command \"frobnicate\""},
    {"MissingNumber", {"boards"}, "usage: zeltix-sim boards N"},
    {"ExtraWord", {"show", "all"}, "usage: zeltix-sim [--board N] show"},
    {"ExtraWordAfterLevel",
     {"input", "1", "on", "now"},
     "usage: zeltix-sim [--board N] input N|LINE LEVEL"},
    {"ExtraWordAfterVersion", {"--version", "now"}, "usage: zeltix-sim --version"},
    // Every number out of range, however far, negative or not, is judged alike.
    {"CountTooLarge", {"boards", "17"}, "the board count must be between 0 and 16, not 17"},
    {"CountPastSixtyFourBits",
     {"boards", "18446744073709551616"},
     "between 0 and 16, not 18446744073709551616"},
    {"NegativeCount", {"boards", "-1"}, "between 0 and 16, not -1"},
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
    {"BoardWithoutANumber", {"show", "--board"}, "--board needs a number"},
    {"BoardNotANumber", {"--board", "one", "show"}, "--board must be a number"},
    {"BoardPastEveryCount", {"--board=4294967296", "show"}, "between 0 and 4294967295"},
    {"BoardGivenTwice", {"--board", "1", "--board=1", "show"}, "--board is given twice"},
    {"BoardForTheCount",
     {"--board", "1", "boards", "2"},
     "--board is for show, inputs, input, lvttl and play only; boards is for every board at once"},
    {"BoardForReset", {"reset", "--board", "0"}, "reset is for every board at once"},
    {"PlayWithoutAFile", {"play"}, "usage: zeltix-sim [--board N] play [--speed X] [--loop] FILE"},
    {"PlayOfAnotherKind",
     {"play", "run.txt"},
     R"(play takes a recording, a .vcd or .csv file, not "run.txt")"},
    {"SpeedForShow", {"show", "--speed", "2"}, "--speed is for play only"},
    {"LoopForInput", {"--loop", "input", "1", "on"}, "--loop is for play"},
    {"LoopWithAValue", {"play", "--loop=2", "run.vcd"}, "--loop takes no value"},
    {"SpeedZero",
     {"play", "--speed", "0", "run.vcd"},
     R"(--speed must be a number from 0.001 to 1000, such as 2 or 0.5, not "0")"},
    {"SpeedNotANumber", {"play", "--speed=fast", "run.vcd"}, R"(not "fast")"},
    {"SpeedPastTheFastest", {"play", "--speed=1001", "run.vcd"}, R"(not "1001")"},
    {"SpeedWithoutANumber", {"play", "run.vcd", "--speed"}, "--speed needs a number"},
    {"SpeedTwice", {"play", "--speed", "2", "--speed=3", "run.vcd"}, "--speed is given twice"},
    {"LoopTwice", {"play", "--loop", "run.vcd", "--loop"}, "--loop is given twice"},
    {"UnknownOption", {"show", "--all"}, R"(unknown option "--all")"},
    {"HelpWithAWord", {"-h", "show"}, "usage: zeltix-sim --help"},
    {"InputAsLvttlLine",
     {"lvttl", "IN 2", "on"},
     R"(IN 2 is an isolated input, which "zeltix-sim input 2 on|off" sets)"},
};

void PrintTo(const BadArgumentsCase& c, std::ostream* out) {
    *out << c.name;
}

class SimToolBadArgumentsTest : public SimToolTest,
                                public ::testing::WithParamInterface<BadArgumentsCase> {};

TEST_P(SimToolBadArgumentsTest, ExitsWithTwoAndChangesNothing) {
    // Seeds the file with a word that is not the default. A refused command that reset or rewrote
    // the board would then change the bytes compared at the end; on a fresh board a stray reset
    // could go unseen.
    ASSERT_EQ(run({"inputs", "0x1234"}).status, 0);
    const std::string before = readFile(statePath());

    const ToolRun result = run(GetParam().args);

    // Exit 2 stands for arguments that cannot be understood or are out of range; exit 1 is kept
    // for sound arguments that could not be carried out, such as a board that is not counted.
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(GetParam().says), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_EQ(readFile(statePath()), before);
}

INSTANTIATE_TEST_SUITE_P(Arguments, SimToolBadArgumentsTest, ::testing::ValuesIn(BadArgumentsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the tool says, whole: where a part of it would pass a message with words too many or too
// few, and where a word that looks like an option is an argument.
struct WholeAnswerCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    // Compared in full, with the closing newline. Errors in the arguments end with the hint to try
    // --help; the case that exits with 1 has no such hint.
    const char* err; // all of standard error
};

// 65536 is 2 to the 16th: cut to sixteen bits it would become board 0, which exists, and show
// would wrongly succeed. It lies within the range --board accepts, so the answer is a missing
// board with exit 1, unlike 4294967296 among the bad arguments, which exits with 2. The -9 must
// reach the range check as a number and not be taken for an unknown option.
const WholeAnswerCase WholeAnswerCases[] = {
    {"LoopForReset",
     {"reset", "--loop"},
     2,
     "zeltix-sim: --loop is for play only\nTry 'zeltix-sim --help'.\n"},
    {"BoardForVersion",
     {"--version", "--board", "0"},
     2,
     "zeltix-sim: --board is for show, inputs, input, lvttl and play only\n"
     "Try 'zeltix-sim --help'.\n"},
    {"NegativeLastDigit",
     {"input", "-9", "on"},
     2,
     "zeltix-sim: the input's number must be between 0 and 15, not -9\n"
     "Try 'zeltix-sim --help'.\n"},
    {"BoardPastSixteenBits",
     {"--board", "65536", "show"},
     1,
     "zeltix-sim: there is no board 65536: the driver sees one board, board 0; "
     "\"zeltix-sim boards N\" sets how many it sees\n"},
};

void PrintTo(const WholeAnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class SimToolWholeAnswerTest : public SimToolTest,
                               public ::testing::WithParamInterface<WholeAnswerCase> {};

TEST_P(SimToolWholeAnswerTest, SaysExactlyThis) {
    // No state file is prepared, so a case that gets as far as the board meets a fresh one with a
    // count of one. That is why the expected text speaks of "one board, board 0".
    const ToolRun result = run(GetParam().args);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(Arguments, SimToolWholeAnswerTest, ::testing::ValuesIn(WholeAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "-0" looks like an option, and is the number 0, as "-1" is a number out of range.
TEST_F(SimToolTest, MinusZeroSetsInputZero) {
    ASSERT_EQ(run({"input", "-0", "on"}).status, 0);
    // Input 0 is bit 0, hence 0x0001.
    EXPECT_EQ(stand_in::StateFile::openFile(statePath()).load(0).isoInputs, 0x0001);
}

// --board anywhere on the line, as tarvel-io takes it; each board's lines are its own.
TEST_F(SimToolTest, BoardOptionSetsAndShowsThatBoardsLinesAlone) {
    // The order matters. The count must be raised first, or board 1 would be refused as not
    // counted. The inputs command replaces the whole word, so IN 3, set two steps before, is gone
    // and board 1 ends at 0x0101 and not 0x0109. The last command names no board and must land on
    // board 0.
    for (const std::vector<std::string>& command : {std::vector<std::string>{"boards", "2"},
                                                    {"--board", "1", "input", "IN3", "on"},
                                                    {"lvttl", "--board=1", "LVTTL_2", "high"},
                                                    {"inputs", "0x0101", "--board", "1"},
                                                    {"input", "0", "on"}}) {
        const ToolRun result = run(command);
        ASSERT_EQ(result.status, 0) << command[0] << ": " << result.err;
    }
    const stand_in::StateFile state = stand_in::StateFile::openFile(statePath());
    EXPECT_EQ(state.load(1).isoInputs, 0x0101);
    // LVTTL 2 is bit 4, so its level is 0x10 and not 0x04.
    EXPECT_EQ(state.load(1).lvttlOutside, 0x10);
    EXPECT_EQ(state.load(0).isoInputs, 0x0001);
    EXPECT_EQ(state.load(0).lvttlOutside, 0x00);

    const ToolRun show = run({"show", "--board", "1"});
    ASSERT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(show.out,
              "State file: " + statePath().string() + "\n" + describeState(state.load(1), 1));
    EXPECT_NE(show.out.find("Boards: 2\nBoard shown: 1\nIsolated inputs: 0x0101\n"),
              std::string::npos)
        << show.out;
    // With two boards counted, the report names the board shown even when none was asked for, so
    // board 0 is stated and not left to be assumed.
    const ToolRun board0 = run({"show"});
    EXPECT_NE(board0.out.find("Boards: 2\nBoard shown: 0\nIsolated inputs: 0x0001\n"),
              std::string::npos)
        << board0.out;
}

// A board the driver does not count is refused with exit 1, as tarvel-io refuses it, whatever
// the count, and nothing is written.
struct UncountedBoardCase {
    const char* name;
    // Kept as text because it is passed on as the word after the boards command, which sets the
    // count before the case itself runs.
    const char* boards;
    std::vector<std::string> args;
    const char* says;
};

// The message has a wording of its own for no board, one board and several, and each is covered.
// Numbers start at 0, so a count of 16 ends at board 15, and 16 is the first number that even the
// largest count leaves out.
const UncountedBoardCase UncountedBoardCases[] = {
    {"OneBoard",
     "1",
     {"--board", "1", "input", "3", "on"},
     "zeltix-sim: there is no board 1: the driver sees one board, board 0; \"zeltix-sim "
     "boards N\" sets how many it sees\n"},
    {"NoBoard",
     "0",
     {"--board", "0", "lvttl", "0", "on"},
     "zeltix-sim: there is no board 0: the driver sees no board; \"zeltix-sim boards N\" sets "
     "how many it sees\n"},
    {"ThreeBoards",
     "3",
     {"--board", "7", "inputs", "1"},
     "zeltix-sim: there is no board 7: the driver sees 3 boards, 0 to 2; \"zeltix-sim boards "
     "N\" sets how many it sees\n"},
    {"PastTheStoredBoards",
     "16",
     {"show", "--board", "16"},
     "zeltix-sim: there is no board 16: the driver sees 16 boards, 0 to 15; \"zeltix-sim "
     "boards N\" sets how many it sees\n"},
};

void PrintTo(const UncountedBoardCase& c, std::ostream* out) {
    *out << c.name;
}

class SimToolUncountedBoardTest : public SimToolTest,
                                  public ::testing::WithParamInterface<UncountedBoardCase> {};

TEST_P(SimToolUncountedBoardTest, FailsWithOneAndWritesNothing) {
    // This also creates the file, so there are bytes to compare afterwards and a refused command
    // cannot hide a write behind the making of a new board.
    ASSERT_EQ(run({"boards", GetParam().boards}).status, 0);
    const std::string before = readFile(statePath());
    const ToolRun result = run(GetParam().args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, GetParam().says);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(readFile(statePath()), before);
}

INSTANTIATE_TEST_SUITE_P(Boards, SimToolUncountedBoardTest,
                         ::testing::ValuesIn(UncountedBoardCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without --board, board 0, counted or not.
TEST_F(SimToolTest, WithoutBoardOptionBoard0IsSetEvenWhenNoneIsCounted) {
    // An explicit --board 0 is refused at this count, as the NoBoard case shows. Leaving the
    // option out skips that check, so lines can be set before any board is counted.
    ASSERT_EQ(run({"boards", "0"}).status, 0);
    EXPECT_EQ(run({"input", "3", "on"}).status, 0);
    EXPECT_EQ(run({"show"}).status, 0);
    EXPECT_EQ(stateNow().isoInputs, 0x0008);
}

// The arguments must be judged before the state file is opened, since opening it for a command
// would create it. Here no earlier command has made the file, so its absence proves that order.
TEST_F(SimToolTest, BadArgumentsDoNotCreateTheStateFile) {
    EXPECT_EQ(run({"boards", "many"}).status, 2);
    EXPECT_FALSE(std::filesystem::exists(statePath()));
}

struct BadFileCase {
    const char* name;
    // A std::string carries its own length, so binary contents with zero bytes in them reach the
    // file whole.
    std::string contents;
    const char* says;
};

// Each case spoils one thing in a file that is otherwise good, mostly a single byte, so that one
// check alone is to blame. The byte at 16 becomes 0x11, a count of 17. For the last board the
// offset is 152 - 3 = 149, which is 120 past the 29 used for board 0, or 15 boards of 8 bytes.
// Version 3 appears twice: at the usual length it is an unknown version, but with four bytes more
// it is reported as a newer layout.
const BadFileCase BadFileCases[] = {
    {"Truncated", validState().substr(0, 16), "16 bytes long, not 152"},
    {"TooLong", validState() + "x", "153 bytes long, not 152"},
    {"WrongMagic", std::string(stand_in::StateFileSize, 'x'), "not a simulated board's state file"},
    {"UnknownVersion", validState().replace(8, 1, "\x03"), "unknown format version"},
    {"ReservedFieldSet", validState().replace(20, 1, "\x01"), "reserved fields"},
    {"UnknownLineBitsOfBoard0", validState().replace(29, 1, "\x01"),
     "the line registers of board 0 hold unknown bits"},
    {"UnknownLineBitsOfTheLastBoard", validState().replace(stand_in::StateFileSize - 3, 1, "\x01"),
     "the line registers of board 15 hold unknown bits"},
    {"TooManyBoards", validState().replace(16, 1, "\x11"), "it counts more than 16 boards"},
    // A state file of an earlier layout (oldLayoutState), with IN 0 high.
    {"OlderLayout", oldLayoutState(),
     "it is a state file of layout 1, which older versions of zeltix-sim wrote; this version "
     "reads layout 2 alone"},
    {"NewerLayout", validState().replace(8, 1, "\x03") + "more",
     "it is a state file of layout 3, newer than this version's; this version reads layout 2 "
     "alone"},
};

// The tool's advice names the delete command of the platform's own shell, so the expected text is
// chosen at compile time in the same way.
std::string removalCommand() {
#if defined(_WIN32)
    return "del";
#else
    return "rm";
#endif
}

void PrintTo(const BadFileCase& c, std::ostream* out) {
    *out << c.name;
}

class SimToolBadFileTest : public SimToolTest, public ::testing::WithParamInterface<BadFileCase> {};

// reset as well: a file that is not a board's is never taken for one, and the tool tells how to
// remove it.
TEST_P(SimToolBadFileTest, RefusesAndLeavesTheFileAlone) {
    // Written as plain bytes, since StateFile is the very code that has to refuse these contents.
    writeFile(statePath(), GetParam().contents);

    // Both commands meet the same file, which is not written again between them; the comparison at
    // the end of each turn is what makes the second turn valid.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"inputs", "0xFFFF"}, std::vector<std::string>{"reset"}}) {
        const ToolRun result = run(command);

        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(GetParam().says), std::string::npos) << result.err;
        // The path is expected in quotes, so that the advice can be pasted into a shell even when
        // the path has blanks in it.
        EXPECT_NE(result.err.find("remove it (" + removalCommand() + " \"" + statePath().string() +
                                  "\") to start the board afresh"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(readFile(statePath()), GetParam().contents);
    }
}

// An empty file, as flock makes it when asked to lock a file that is missing, is a board not
// yet made: the tool makes it, and reset as well.
TEST_F(SimToolTest, AnEmptyFileIsABoardNotYetMade) {
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"input", "1", "on"}, std::vector<std::string>{"reset"}}) {
        // Emptied again on each turn, because the first command leaves a complete board behind and
        // reset would otherwise not meet an empty file.
        writeFile(statePath(), "");
        const ToolRun result = run(command);
        EXPECT_EQ(result.status, 0) << result.err;
        // Only reset is a single word, so the size tells the two commands apart: reset leaves all
        // inputs low, and input 1 on sets bit 1, which is 0x0002.
        EXPECT_EQ(stateNow().isoInputs, command.size() == 1 ? 0 : 0x0002);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SimToolBadFileTest, ::testing::ValuesIn(BadFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvel::zeltix_sim
