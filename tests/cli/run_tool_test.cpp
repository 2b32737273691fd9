// Each command's register traffic on the fake board, exactly, with what it prints and its exit
// status; and what a command that cannot be carried out leaves alone.
#include "io_tool_fixture.h"
#include "usage_text.h"

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>

namespace tarvel::io {
namespace {

using testing::DriverCall;
using testing::getNumCardsCall;
using testing::readByteCall;
using testing::readWordCall;
using testing::writeByteCall;

// "IN 0: 1\n..." for all twenty lines, from the two registers as read.
std::string everyLine(std::uint16_t inputs, std::uint8_t lvttl) {
    std::string text;
    // Bit n of the input register is IN n, so 0x0005 gives 1 for IN 0 and IN 2 and 0 for the other
    // fourteen.
    for (int n = 0; n < IsoInputCount; ++n) {
        text += "IN " + std::to_string(n) + ": " + std::to_string((inputs >> n) & 1) + "\n";
    }
    for (int n = 0; n < LvttlLineCount; ++n) {
        // The LVTTL lines do not sit on four neighbouring bits, so the shift comes from the table:
        // LVTTL 0 and 1 are on bits 0 and 1, LVTTL 2 and 3 on bits 4 and 5. Of 0xCE only LVTTL 1
        // reads 1; the other bits set there belong to no line and must not show.
        text += "LVTTL " + std::to_string(n) + ": " +
                std::to_string((lvttl >> LvttlLineBit.at(static_cast<std::size_t>(n))) & 1) + "\n";
    }
    return text;
}

// A command that succeeds. Both calls and out are compared whole, so a new driver call or a
// changed word of output in a command means changing its rows here.
struct TrafficCase {
    const char* name;
    std::vector<std::string> args;
    std::uint32_t boards;
    // Keyed by register offset alone, without the board, so a read of the wrong board would still
    // find the value. Which board was addressed shows only in the calls.
    std::map<std::uint32_t, std::uint32_t> registers; // raw, upper bits included
    std::vector<DriverCall> calls;
    std::string out;
};

// The first two lines of info's text, before the count and the version. It has to be defined above
// the table: the rows that append to it are built at start-up, in order of definition within this
// source file.
const std::string MakerInfo = "Library: /opt/maker/lib/libZELTIX.so\n"
                              "Driver: not the simulated board (the board maker's or another "
                              "ZELTIX library)\n";

// Worked through for SetReadsTheRegisterAndWritesItWhole: the low byte read is 0xEC, LVTTL0=1 sets
// bit 0 to make 0xED, LVTTL3=0 clears bit 5 to make 0xCD, and the second read checks the result. A
// get reads each register it needs once, however many lines are asked, and prints a line named
// twice once. direction writes offset 17 with no read before it: bit 0 makes group 0 an output,
// bit 1 group 1, so both as outputs give 0x03.
const TrafficCase TrafficCases[] = {
    {"InfoCountsTheBoardsAndAsksNothingElse",
     {"info"},
     3,
     {},
     {getNumCardsCall()},
     MakerInfo + "Boards: 3\nVersion: " TARVEL_IO_VERSION "\n"},
    {"InfoWithNoBoard",
     {"info"},
     0,
     {},
     {getNumCardsCall()},
     MakerInfo + "Boards: 0\nVersion: " TARVEL_IO_VERSION "\n"},
    {"InfoOnABoardThatIsThere",
     {"info", "--board", "1", "--json"},
     2,
     {},
     {getNumCardsCall()},
     R"({"library":"/opt/maker/lib/libZELTIX.so","simulated":false,"boards":2,"version":")" TARVEL_IO_VERSION
     "\"}\n"},
    // The upper bits of a read are not the register's.
    {"GetOneInput",
     {"get", "IN3"},
     1,
     {{0, 0xFFFF0008}},
     {getNumCardsCall(), readWordCall(0, 0)},
     "1\n"},
    {"GetOneInputLow",
     {"get", "in 4"},
     1,
     {{0, 0x0008}},
     {getNumCardsCall(), readWordCall(0, 0)},
     "0\n"},
    {"GetOneLvttlLineOnItsBit",
     {"get", "LVTTL2"},
     1,
     {{16, 0xFFFFFF10}},
     {getNumCardsCall(), readByteCall(0, 16)},
     "1\n"},
    {"GetOnTheBoardAsked",
     {"get", "--board", "2", "IN", "0"},
     3,
     {{0, 1}},
     {getNumCardsCall(), readWordCall(2, 0)},
     "1\n"},
    {"GetSeveralInTheirOrder",
     {"get", "IN 15", "LVTTL3", "IN0", "in15"},
     1,
     {{0, 0x8000}, {16, 0x20}},
     {getNumCardsCall(), readWordCall(0, 0), readByteCall(0, 16)},
     "IN 15: 1\nLVTTL 3: 1\nIN 0: 0\n"},
    {"GetEveryLine",
     {"get"},
     1,
     {{0, 0x0005}, {16, 0xCE}},
     {getNumCardsCall(), readWordCall(0, 0), readByteCall(0, 16)},
     everyLine(0x0005, 0xCE)},
    {"GetInJson",
     {"--json", "get", "IN 1", "LVTTL 0"},
     1,
     {{0, 0x0002}, {16, 0xFE}},
     {getNumCardsCall(), readWordCall(0, 0), readByteCall(0, 16)},
     "{\"line\":\"IN 1\",\"value\":1}\n{\"line\":\"LVTTL 0\",\"value\":0}\n"},
    // Read, the lines' bits changed, all eight written back: the bits of LVTTL 1 and LVTTL 2
    // and of no line as read.
    {"SetReadsTheRegisterAndWritesItWhole",
     {"set", "LVTTL0=1", "LVTTL3=0"},
     1,
     {{16, 0xFFFFFFEC}},
     {getNumCardsCall(), readByteCall(0, 16), writeByteCall(0, 16, 0xCD), readByteCall(0, 16)},
     ""},
    {"SetSeveralLinesInOneWrite",
     {"set", "lvttl1=1", "LVTTL", "2=1", "--json"},
     1,
     {{16, 0x00}},
     {getNumCardsCall(), readByteCall(0, 16), writeByteCall(0, 16, 0x12), readByteCall(0, 16)},
     ""},
    {"SetALineAsItIsWritesTheSameByte",
     {"set", "LVTTL1=1"},
     1,
     {{16, 0x02}},
     {getNumCardsCall(), readByteCall(0, 16), writeByteCall(0, 16, 0x02), readByteCall(0, 16)},
     ""},
    {"SetOnTheBoardAsked",
     {"set", "--board=1", "LVTTL0=0"},
     2,
     {{16, 0xFF}},
     {getNumCardsCall(), readByteCall(1, 16), writeByteCall(1, 16, 0xFE), readByteCall(1, 16)},
     ""},
    {"DirectionBothInputs",
     {"direction", "0=in", "1=in"},
     1,
     {},
     {getNumCardsCall(), writeByteCall(0, 17, 0x00)},
     ""},
    {"DirectionGroup0Output",
     {"direction", "0=out", "1=in"},
     1,
     {},
     {getNumCardsCall(), writeByteCall(0, 17, 0x01)},
     ""},
    {"DirectionGroup1OutputGivenFirst",
     {"direction", "1=out", "0=in"},
     1,
     {},
     {getNumCardsCall(), writeByteCall(0, 17, 0x02)},
     ""},
    {"DirectionBothOutputsOnTheBoardAsked",
     {"--board", "1", "direction", "0=out", "1=out"},
     2,
     {},
     {getNumCardsCall(), writeByteCall(1, 17, 0x03)},
     ""},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the type
// it prints. Without it a failing case would be shown as the bytes of the struct.
void PrintTo(const TrafficCase& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds GetParam() to a fixture that is already a test class, so the fake board
// and run() are shared with the plain TEST_F tests.
class IoToolTrafficTest : public IoToolTest, public ::testing::WithParamInterface<TrafficCase> {};

TEST_P(IoToolTrafficTest, CallsTheDriverExactlyAndPrintsWhatWasAsked) {
    board_.boardCount = GetParam().boards;
    board_.registers = GetParam().registers;
    // As outputs: a line reads back what was written.
    board_.onWrite = [this](std::uint32_t, std::uint32_t offset, std::uint32_t value) {
        // This stored value is what set finds in its second read. After 0xCD has been written,
        // LVTTL 0 reads 1 and LVTTL 3 reads 0, as asked, and the command can end with status 0.
        board_.registers[offset] = value;
    };

    const ToolRun result = run(GetParam().args);

    EXPECT_EQ(result.status, 0) << result.err;
    // Equal vectors mean the same calls with the same arguments in the same order, so one read too
    // many fails the case as surely as a wrong value written.
    EXPECT_EQ(board_.calls, GetParam().calls);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, "");
}

// The case's name becomes the last part of the test's name, so GoogleTest needs it to be unique
// within the table and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Commands, IoToolTrafficTest, ::testing::ValuesIn(TrafficCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the fault shows: in the command line, before the driver is called at all; in the count
// of boards, the one call made; or as no board at all, a failure at run time.
enum class Found { InTheCommandLine, ByCountingTheBoards, NoBoardAtAll };

// A command that must be refused. The field found settles three expectations together: the exit
// status, whether the hint about --help follows, and whether the boards were counted.
struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    // One board in the command line cases, so that a missing board cannot be the reason for the
    // refusal. The other cases need a count that does not reach the board asked for.
    std::uint32_t boards;
    Found found;
    // Looked for anywhere in standard error, so a row may give just the start of a long message.
    const char* says; // part of the message
};

// The limits are tried from just outside where that matters: 4294967296 is one more than a 32-bit
// board number holds, and --interval 60001, a bare number being milliseconds, is 1 ms over the
// minute. A period equal to the width is refused as well, since the line would have no time
// between pulses. In the rows found by counting, the command line itself is well formed, so the
// refusal can come from the count alone.
const RefusalCase RefusalCases[] = {
    {"NoCommand", {}, 1, Found::InTheCommandLine, "no command given"},
    {"UnknownCommand",
     {"frobnicate"},
     1,
     Found::InTheCommandLine,
     "unknown command \"frobnicate\""},
    {"UnknownOption",
     {"get", "--verbose"},
     1,
     Found::InTheCommandLine,
     "unknown option \"--verbose\""},
    {"UnknownShortOption", {"-x", "get"}, 1, Found::InTheCommandLine, "unknown option \"-x\""},
    {"UnknownLine",
     {"get", "OUT1"},
     1,
     Found::InTheCommandLine,
     "unknown line \"OUT1\": the lines are IN 0 to IN 15 and LVTTL 0 to LVTTL 3"},
    {"LineWithGarbage",
     {"get", "IN3X"},
     1,
     Found::InTheCommandLine,
     "unknown line \"IN3X\": the lines are IN 0 to IN 15"},
    {"LineWordWithoutNumber", {"get", "IN"}, 1, Found::InTheCommandLine, "unknown line \"IN\""},
    {"NoSuchInput", {"get", "IN16"}, 1, Found::InTheCommandLine, "there is no line IN 16"},
    {"NoSuchLvttlLine",
     {"watch", "LVTTL 4"},
     1,
     Found::InTheCommandLine,
     "there is no line LVTTL 4: the LVTTL lines are LVTTL 0 to LVTTL 3"},
    {"SetAnInput",
     {"set", "IN3=1"},
     1,
     Found::InTheCommandLine,
     "IN 3 is an isolated input, which cannot be driven"},
    {"SetToANonValue",
     {"set", "LVTTL0=maybe"},
     1,
     Found::InTheCommandLine,
     "the level of LVTTL 0 must be 1 or 0, on or off, high or low, not \"maybe\""},
    {"SetWithoutValue",
     {"set", "LVTTL0"},
     1,
     Found::InTheCommandLine,
     "set takes LINE=1 or LINE=0, not \"LVTTL0\""},
    {"SetNothing", {"set"}, 1, Found::InTheCommandLine, "set needs at least one LINE=1 or LINE=0"},
    {"SetALineTwice",
     {"set", "LVTTL0=1", "lvttl0=0"},
     1,
     Found::InTheCommandLine,
     "LVTTL 0 is given twice"},
    // One bad setting stops the good ones before it too.
    {"SetOneBadAfterGoodOnes",
     {"set", "LVTTL0=1", "LVTTL9=1"},
     1,
     Found::InTheCommandLine,
     "there is no line LVTTL 9"},
    {"DirectionOfOneGroup",
     {"direction", "0=out"},
     1,
     Found::InTheCommandLine,
     "direction needs both groups: the direction register cannot be read back"},
    {"DirectionOfTheOtherGroup",
     {"direction", "1=in"},
     1,
     Found::InTheCommandLine,
     "direction needs both groups"},
    {"DirectionOfNoGroup",
     {"direction"},
     1,
     Found::InTheCommandLine,
     "direction needs both groups"},
    {"DirectionOfNoSuchGroup",
     {"direction", "2=in", "0=in"},
     1,
     Found::InTheCommandLine,
     "there is no LVTTL group \"2\": the groups are 0 and 1"},
    {"DirectionNotInOrOut",
     {"direction", "0=sideways", "1=in"},
     1,
     Found::InTheCommandLine,
     "the direction of group 0 must be in or out, not \"sideways\""},
    {"DirectionOfAGroupTwice",
     {"direction", "0=in", "0=out", "1=in"},
     1,
     Found::InTheCommandLine,
     "group 0 is given twice"},
    {"DirectionWithoutEquals",
     {"direction", "0", "1=in"},
     1,
     Found::InTheCommandLine,
     "direction takes GROUP=in or GROUP=out, not \"0\""},
    {"InfoWithAnArgument",
     {"info", "IN3"},
     1,
     Found::InTheCommandLine,
     "info takes no arguments, not \"IN3\""},
    {"BoardNotANumber",
     {"get", "--board", "one"},
     1,
     Found::InTheCommandLine,
     "--board must be a number, decimal or 0x hexadecimal, not \"one\""},
    {"BoardHexTooLarge",
     {"get", "--board", "0x100000000"},
     1,
     Found::InTheCommandLine,
     "--board must be between 0 and 4294967295, not 0x100000000"},
    {"IntervalNegative",
     {"watch", "--interval", "-5"},
     1,
     Found::InTheCommandLine,
     "--interval must be between 100us and 1m, not -5"},
    {"BoardNegative",
     {"get", "--board", "-1"},
     1,
     Found::InTheCommandLine,
     "--board must be between 0 and 4294967295, not -1"},
    {"BoardTooLarge",
     {"get", "--board=4294967296"},
     1,
     Found::InTheCommandLine,
     "--board must be between 0 and 4294967295, not 4294967296"},
    {"BoardFarTooLarge",
     {"get", "--board", "99999999999999999999999"},
     1,
     Found::InTheCommandLine,
     "--board must be between 0 and 4294967295, not 99999999999999999999999"},
    {"BoardWithoutNumber",
     {"get", "--board"},
     1,
     Found::InTheCommandLine,
     "--board needs a number"},
    {"BoardEmpty",
     {"get", "--board="},
     1,
     Found::InTheCommandLine,
     "--board must be a number, decimal or 0x hexadecimal, not \"\""},
    {"IntervalZero",
     {"watch", "--interval", "0"},
     1,
     Found::InTheCommandLine,
     "--interval must be between 100us and 1m, not 0"},
    {"IntervalTooLong",
     {"watch", "--interval", "60001"},
     1,
     Found::InTheCommandLine,
     "--interval must be between 100us and 1m, not 60001"},
    {"ForZero",
     {"watch", "--for=0"},
     1,
     Found::InTheCommandLine,
     "--for must be between 1ms and 4294967295s, not 0"},
    {"ChangesNotANumber",
     {"watch", "--changes", "some"},
     1,
     Found::InTheCommandLine,
     "--changes must be a number, decimal or 0x hexadecimal, not \"some\""},
    {"IntervalWithAnUnknownUnit",
     {"watch", "--interval", "5h"},
     1,
     Found::InTheCommandLine,
     "--interval must be a duration such as 500us, 10ms, 1.5s or 2m, or a number of "
     "milliseconds, not \"5h\""},
    {"WatchOptionWithGet",
     {"get", "--interval", "5"},
     1,
     Found::InTheCommandLine,
     "--interval is for watch, wait and record only"},
    {"PulseWithoutWidth",
     {"pulse", "LVTTL0"},
     1,
     Found::InTheCommandLine,
     "pulse needs --width, such as --width 10ms"},
    {"PulseAnInput",
     {"pulse", "IN3", "--width", "1ms"},
     1,
     Found::InTheCommandLine,
     "IN 3 is an isolated input, which cannot be driven: pulse drives the LVTTL lines"},
    {"PulseTwoLines",
     {"pulse", "LVTTL0", "LVTTL1", "--width", "1ms"},
     1,
     Found::InTheCommandLine,
     "pulse takes one LVTTL line, such as LVTTL0"},
    {"PulsePeriodNoLongerThanWidth",
     {"pulse", "LVTTL0", "--width", "10ms", "--count", "2", "--period", "10ms"},
     1,
     Found::InTheCommandLine,
     "--period must be longer than --width"},
    {"WaitWithoutConditions",
     {"wait", "--timeout", "1s"},
     1,
     Found::InTheCommandLine,
     "wait needs at least one LINE=1 or LINE=0, such as IN3=1"},
    {"RecordWithoutFile", {"record"}, 1, Found::InTheCommandLine, "record needs the file to write"},
    {"EdgeUnknown",
     {"watch", "--edge", "up"},
     1,
     Found::InTheCommandLine,
     "--edge takes rising, falling or both, not \"up\""},
    {"TimeoutWithWatch",
     {"watch", "--timeout", "1s"},
     1,
     Found::InTheCommandLine,
     "--timeout is for wait only"},
    {"JsonWithAValue", {"get", "--json=yes"}, 1, Found::InTheCommandLine, "--json takes no value"},
    {"JsonGivenTwice",
     {"--json", "get", "--json"},
     1,
     Found::InTheCommandLine,
     "--json is given twice"},
    {"IntervalGivenTwice",
     {"watch", "--interval", "1", "--interval=2"},
     1,
     Found::InTheCommandLine,
     "--interval is given twice"},
    // A negative number is an operand, judged by the command.
    {"NegativeNumberAsALine",
     {"get", "-1"},
     1,
     Found::InTheCommandLine,
     "unknown line \"-1\": the lines are IN 0 to IN 15 and LVTTL 0 to LVTTL 3"},
    {"TimeoutWithoutAValue",
     {"wait", "IN3=1", "--timeout"},
     1,
     Found::InTheCommandLine,
     "--timeout needs a duration, such as 10ms"},
    {"FormatWithoutAValue",
     {"watch", "--format"},
     1,
     Found::InTheCommandLine,
     "--format needs a value"},
    // Every bit of the board's number counts: 65536 is no board 0.
    {"BoardPastSixteenBits",
     {"get", "--board", "65536", "IN3"},
     1,
     Found::ByCountingTheBoards,
     "there is no board 65536: the driver sees one board, board 0"},
    {"BoardBeyondTheOne",
     {"set", "--board", "1", "LVTTL0=1"},
     1,
     Found::ByCountingTheBoards,
     "there is no board 1: the driver sees one board, board 0"},
    {"BoardBeyondSeveral",
     {"direction", "--board", "3", "0=in", "1=in"},
     3,
     Found::ByCountingTheBoards,
     "there is no board 3: the driver sees 3 boards, 0 to 2"},
    {"InfoOnABoardBeyond",
     {"info", "--board", "1"},
     1,
     Found::ByCountingTheBoards,
     "there is no board 1"},
    {"WatchOnABoardBeyond",
     {"watch", "--board", "1"},
     1,
     Found::ByCountingTheBoards,
     "there is no board 1"},
    // No board at all is a failure at run time, not of the command line.
    {"GetWithNoBoard",
     {"get"},
     0,
     Found::NoBoardAtAll,
     "there is no board 0: the driver sees no board"},
    {"SetWithNoBoard",
     {"set", "LVTTL0=1"},
     0,
     Found::NoBoardAtAll,
     "there is no board 0: the driver sees no board"},
    {"DirectionWithNoBoard",
     {"direction", "0=in", "1=in"},
     0,
     Found::NoBoardAtAll,
     "there is no board 0: the driver sees no board"},
    {"WatchWithNoBoard",
     {"watch"},
     0,
     Found::NoBoardAtAll,
     "there is no board 0: the driver sees no board"},
};

// Has to be an overload of its own, since the case types share no base.
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class IoToolRefusalTest : public IoToolTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(IoToolRefusalTest, SaysWhyAndLeavesTheBoardAlone) {
    board_.boardCount = GetParam().boards;

    const ToolRun result = run(GetParam().args);

    // A board that is not there, whatever the count, is a failure at run time, as zeltix-sim
    // has it too.
    const bool usageError = GetParam().found == Found::InTheCommandLine;
    // Status 2 tells a script that the command line was wrong and 1 that the run failed, so a
    // board that is missing gives 1 even where --board named it.
    EXPECT_EQ(result.status, usageError ? 2 : 1);
    EXPECT_EQ(result.out, "");
    // rfind with position 0 can match at the very start and nowhere else, which makes this a test
    // of the prefix.
    EXPECT_EQ(result.err.rfind("tarvel-io: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(GetParam().says), std::string::npos) << result.err;
    const std::string tryHelp = "\nTry 'tarvel-io --help'.\n";
    // The size is compared first because the subtraction is unsigned: for a message shorter than
    // the hint it would wrap to a huge position and substr would throw. Being strictly longer also
    // means that something stands before the hint.
    const bool endsWithTryHelp = result.err.size() > tryHelp.size() &&
                                 result.err.substr(result.err.size() - tryHelp.size()) == tryHelp;
    // Checked both ways: a mistake in the command line must end with the hint, and a failure at
    // run time must not, since the help would not cure it.
    EXPECT_EQ(endsWithTryHelp, usageError) << result.err;
    // Nothing read, nothing written.
    const std::vector<DriverCall> counted = {getNumCardsCall()};
    // A command line error must be found before the driver is touched, so even the count is
    // missing. In the other two kinds the count is the one call made.
    EXPECT_EQ(board_.calls,
              GetParam().found == Found::InTheCommandLine ? std::vector<DriverCall>{} : counted);
}

INSTANTIATE_TEST_SUITE_P(BadInput, IoToolRefusalTest, ::testing::ValuesIn(RefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The board's answers stop being the board's from a call on, as the stand-in's do once it
// cannot use its state file: the command ends there, exit 1, saying why, and prints nothing
// and writes nothing after it.
struct TroubleCase {
    const char* name;
    std::vector<std::string> args;
    std::size_t goodCalls; // the calls before the one whose answer is not the board's
    // One longer than goodCalls in each row, as the call with the bad answer is itself recorded.
    // In SetWhoseWriteMissedTheBoard two calls are good, the write is the third, and the read-back
    // that would follow must not happen.
    std::vector<DriverCall> calls;
};

void PrintTo(const TroubleCase& c, std::ostream* out) {
    *out << c.name;
}

// The rows stop the commands at the count, at a read and at a write. The watch row also shows that
// a bad first read prints no initial line.
const TroubleCase TroubleCases[] = {
    {"InfoOnACountNotTheBoards", {"info"}, 0, {getNumCardsCall()}},
    {"GetOnACountNotTheBoards", {"get", "IN3"}, 0, {getNumCardsCall()}},
    {"GetOnAReadNotTheBoards",
     {"get", "IN3"},
     1,
     {getNumCardsCall(), readWordCall(0, IsoInputReg)}},
    {"SetOnAReadNotTheBoards",
     {"set", "LVTTL0=1"},
     1,
     {getNumCardsCall(), readByteCall(0, LvttlDataReg)}},
    {"SetWhoseWriteMissedTheBoard",
     {"set", "LVTTL0=1"},
     2,
     {getNumCardsCall(), readByteCall(0, LvttlDataReg), writeByteCall(0, LvttlDataReg, 0x01)}},
    {"DirectionWhoseWriteMissedTheBoard",
     {"direction", "0=out", "1=in"},
     1,
     {getNumCardsCall(), writeByteCall(0, LvttlDirReg, 0x01)}},
    {"WatchOnAReadNotTheBoards",
     {"watch", "IN3", "--for", "5"},
     1,
     {getNumCardsCall(), readWordCall(0, IsoInputReg)}},
};

class IoToolTroubleTest : public IoToolTest, public ::testing::WithParamInterface<TroubleCase> {};

TEST_P(IoToolTroubleTest, EndsAtTheFirstAnswerThatIsNotTheBoards) {
    trouble_ = [this]() -> std::optional<std::string> {
        // The answer depends on how many calls are recorded so far. With goodCalls at 1, the count
        // alone leaves one call and no trouble; once the read has been made there are two, and
        // from then on the trouble stays, as the list only grows.
        if (board_.calls.size() > GetParam().goodCalls) {
            return "the board's file is held by another program";
        }
        return std::nullopt;
    };

    const ToolRun result = run(GetParam().args);

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    // The whole of standard error: the prefix, the text given by the hook and a newline, with no
    // hint about --help, because the command line was right.
    EXPECT_EQ(result.err, "tarvel-io: the board's file is held by another program\n");
    EXPECT_EQ(board_.calls, GetParam().calls);
}

// The prefix Commands is used above as well; the two do not clash because the fixture's name is
// part of the test's full name.
INSTANTIATE_TEST_SUITE_P(Commands, IoToolTroubleTest, ::testing::ValuesIn(TroubleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The write lock spans the whole of a command that changes the board, its read and its write,
// and a command that only reads never takes it.
TEST_F(IoToolTest, TheWriteLockSpansTheReadAndTheWrite) {
    // Positions in the fake's list of calls: from is its length when the lock was last taken, to
    // its length when that lock was let go. taken counts over all the runs of this test.
    struct Span {
        std::size_t from = 0;
        std::size_t to = 0;
        int taken = 0;
    };
    Span span;
    // Its lifetime stands for the time the lock is held. It keeps references, so the span and the
    // board must outlive each lock handed out.
    struct RecordingLock : BoardWriteLock {
        RecordingLock(Span& span, const testing::FakeBoard& board)
            : span_(span)
            , board_(board) {}
        // The command lets go by destroying the lock, so the length of the list at this moment
        // shows which calls were made under it.
        ~RecordingLock() override { span_.to = board_.calls.size(); }
        Span& span_;
        const testing::FakeBoard& board_;
    };
    // The hook is a member of the fixture but refers to a local of this test, so it must not be
    // called once the test body has returned.
    lockForWrite_ = [&]() -> std::unique_ptr<BoardWriteLock> {
        ++span.taken;
        // Overwritten each time the lock is taken, so after a command that takes it several times
        // from belongs to the last one.
        span.from = board_.calls.size();
        return std::make_unique<RecordingLock>(span, board_);
    };

    // As outputs: the lines read back what was written.
    board_.onWrite = [this](std::uint32_t, std::uint32_t offset, std::uint32_t value) {
        board_.registers[offset] = value;
    };

    ASSERT_EQ(run({"set", "LVTTL0=1", "LVTTL1=1"}).status, 0);
    EXPECT_EQ(span.taken, 1);
    // Zero means that the lock was taken before even the boards were counted.
    EXPECT_EQ(span.from, 0u);
    // No call comes after the release, so the read-back is covered too. If it were not, another
    // program could change the register between the write and the check.
    EXPECT_EQ(span.to, board_.calls.size());
    EXPECT_EQ(board_.calls.size(), 4u) << "the count, the read, the write and the read-back";

    // direction reads nothing back but still writes, so it takes the lock once and the total goes
    // from 1 to 2.
    ASSERT_EQ(run({"direction", "0=out", "1=in"}).status, 0);
    EXPECT_EQ(span.taken, 2);
    ASSERT_EQ(run({"get"}).status, 0);
    ASSERT_EQ(run({"watch", "--for", "1"}).status, 0);
    // The input reads 0, so the condition holds and the command ends with status 0 without a
    // timeout.
    ASSERT_EQ(run({"wait", "IN0=0"}).status, 0);
    ASSERT_EQ(run({"lines"}).status, 0);
    EXPECT_EQ(span.taken, 2);

    // A pulse takes it for each edge, so that another change can come between them.
    board_.calls.clear();
    ASSERT_EQ(run({"pulse", "LVTTL0", "--width", "1ms", "--count", "2"}).status, 0);
    // Two pulses have two edges each, so four more than the 2 taken before.
    EXPECT_EQ(span.taken, 6);
    // from was set by the last of the four locks, so the difference is what was called since then.
    // Two calls leave no room for a read-back such as set makes.
    EXPECT_EQ(board_.calls.size() - span.from, 2u) << "the last edge's read and write";
}

TEST_F(IoToolTest, HelpAndVersionAnswerWithoutTheDriver) {
    // The last command line names a line that does not exist, and --help must still win over that
    // error. The first element spells out its type because the loop cannot deduce one from nested
    // braces; the others take it over.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"get", "IN99", "--help"}}) {
        const ToolRun help = run(args);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out, UsageText);
        EXPECT_EQ(help.err, "");
    }
    const ToolRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tarvel-io " TARVEL_IO_VERSION "\n");
    // Checked once after all four runs, so none of them may even count the boards.
    EXPECT_TRUE(board_.calls.empty());
}

// A set that was written but did not take effect. Unlike the refusals above, says is the whole of
// standard error.
struct ReadBackCase {
    const char* name;
    std::vector<std::string> args;
    // Empty when the driver cannot tell, and then the advice leaves group 0 open as 0=in|out. When
    // it is known, bit 0 fills that in: 0x01 gives 0=out and 0x00 gives 0=in, so that following
    // the advice does not turn the other group round.
    std::optional<std::uint8_t> direction; // as the driver tells it
    const char* says;
};

// The lines of group 1 read 0 whatever is written, as on a group set as input; group 0's
// read what was written.
const ReadBackCase ReadBackCases[] = {
    {"DirectionUnknown",
     {"set", "LVTTL2=1"},
     {},
     "tarvel-io: LVTTL 2 reads 0 after being driven to 1: group 1 (LVTTL 2 and LVTTL 3) is "
     "likely set as input; 'tarvel-io direction 0=in|out 1=out' (the direction cannot be read "
     "back: give the other group as it should be) makes it an output\n"},
    {"DirectionToldKeepsTheOtherGroup",
     {"set", "LVTTL0=1", "LVTTL3=on", "LVTTL2=1", "--board", "1"},
     0x01,
     "tarvel-io: LVTTL 3 reads 0 after being driven to 1: group 1 (LVTTL 2 and LVTTL 3) is "
     "likely set as input; LVTTL 2 reads 0 after being driven to 1; 'tarvel-io --board 1 "
     "direction 0=out 1=out' makes it an output\n"},
    {"DirectionToldAsInputs",
     {"set", "LVTTL_3=1"},
     0x00,
     "tarvel-io: LVTTL 3 reads 0 after being driven to 1: group 1 (LVTTL 2 and LVTTL 3) is "
     "likely set as input; 'tarvel-io direction 0=in 1=out' makes it an output\n"},
};

void PrintTo(const ReadBackCase& c, std::ostream* out) {
    *out << c.name;
}

class SetReadBackTest : public IoToolTest, public ::testing::WithParamInterface<ReadBackCase> {};

TEST_P(SetReadBackTest, ALineThatDoesNotReadWhatWasSetFailsWithTheFix) {
    // Two, because one case sets lines on board 1 and expects --board 1 in the advice.
    board_.boardCount = 2;
    board_.onWrite = [this](std::uint32_t, std::uint32_t offset, std::uint32_t value) {
        // The mask keeps bits 0 and 1, which are LVTTL 0 and 1, and drops bits 4 and 5. From a
        // register at 0, setting LVTTL 0, 2 and 3 writes 0x31 and leaves 0x01, so LVTTL 0 passes
        // and the message names LVTTL 3 and LVTTL 2, in the order they were given.
        board_.registers[offset] = value & 0x03; // group 1's bits stay as driven outside
    };
    direction_ = GetParam().direction;
    const ToolRun result = run(GetParam().args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(Set, SetReadBackTest, ::testing::ValuesIn(ReadBackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Standard output that takes nothing, as a full disk would.
class RefusingBuffer : public std::streambuf {
protected:
    // The buffer has no space of its own, so each character put into it comes here. Returning end
    // of file makes the stream set its bad bit; a stream does not throw by default, so the tool
    // has to look at that state to notice.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST_F(IoToolTest, OutputThatCannotBeWrittenFailsTheRun) {
    RefusingBuffer full;
    // The stream keeps a pointer to the buffer, so the buffer is declared first and outlives it.
    std::ostream out(&full);
    const ToolRun result = runWith({"get", "IN 3"}, out);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tarvel-io: cannot write to standard output\n");
}

// Watching into output that is gone ends at the first poll instead of polling on unseen.
TEST_F(IoToolTest, WatchEndsWhenItsOutputCannotBeWritten) {
    RefusingBuffer full;
    std::ostream out(&full);
    // With neither --for nor --changes given, nothing else would end this watch, so its return
    // shows that the failed output did.
    const ToolRun result = runWith({"watch", "IN 3"}, out);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tarvel-io: cannot write to standard output\n");
    EXPECT_EQ(board_.calls, (std::vector<DriverCall>{getNumCardsCall(), readWordCall(0, 0)}));
}

TEST_F(IoToolTest, WatchPrintsEachChangeWithItsTimeAndSaysNothingMoreWhenOnTime) {
    // One value per poll: bit 3 rises at the third and falls at the fifth. At the default 10 ms
    // between polls these are the times 0.020 and 0.040. The single LVTTL value has to serve all
    // five polls.
    scriptReads({0x0000, 0x0000, 0x0008, 0x0008, 0x0000}, {0x00});
    // The two initial lines do not count towards --changes; if they did, the watch would end at
    // its first poll.
    const ToolRun result = run({"watch", "IN3", "LVTTL 1", "--changes", "2"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "0.000 IN 3: 0 initial\n0.000 LVTTL 1: 0 initial\n0.020 IN 3: 1 rising\n"
                          "0.040 IN 3: 0 falling\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(IoToolTest, WatchInJsonCarriesTheEdgeAndTheWallClockTimeInUtcAndLocal) {
    // In the POSIX form EST5 means five hours behind UTC with no summer time, so 06:14 UTC is
    // 01:14 local with the offset -05:00, whatever zone the machine is set to.
    const ScopedTimeZone newYork("EST5");
    scriptReads({0x0000, 0x0001}, {});
    // The bare 250 is milliseconds, so the second poll, where bit 0 is first seen set, comes at
    // 0.250 and moves both wall clock times by the same amount.
    const ToolRun result = run({"--json", "watch", "IN 0", "--changes=1", "--interval", "250"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(
        result.out,
        "{\"line\":\"IN 0\",\"value\":0,\"edge\":\"initial\",\"elapsed\":0.000,"
        "\"time\":\"2026-12-24T06:14:00.000Z\",\"local\":\"2026-12-24T01:14:00.000-05:00\"}\n"
        "{\"line\":\"IN 0\",\"value\":1,\"edge\":\"rising\",\"elapsed\":0.250,"
        "\"time\":\"2026-12-24T06:14:00.250Z\",\"local\":\"2026-12-24T01:14:00.250-05:00\"}\n");
}

TEST_F(IoToolTest, WatchSaysHowManyPollsRanLate) {
    // Wait 3 comes before poll 4, due at 300 ms, which so runs at 550, 250 ms late. Poll 5 was due
    // at 400 and is 150 ms late; poll 6, due at 500, is 50 ms late, which is within the interval
    // and not counted. That makes the two.
    clock_.delays = {{3, std::chrono::milliseconds(250)}};
    const ToolRun result = run({"watch", "IN0", "--for", "1", "--interval", "100"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "0.000 IN 0: 0 initial\n");
    // The ten polls are those due from 0 to 900 ms in the one second that --for 1 gives. The
    // remark goes to standard error, so the output stays clean for a program that reads it, and
    // the status stays 0.
    EXPECT_EQ(result.err, "tarvel-io: 2 of 10 polls ran late, more than 100ms after they were "
                          "due\n");
}

// Ctrl-C ends watch as cleanly as its end does.
TEST_F(IoToolTest, WatchStoppedBetweenPollsEndsWell) {
    // The stop comes in the third wait, after the third poll, so that poll's read is the last
    // call.
    clock_.stopAtWait = 3;
    const ToolRun result = run({"watch", "LVTTL3"});
    // Being stopped is a normal end for watch, unlike for wait, which then ends with its not-met
    // status.
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "0.000 LVTTL 3: 0 initial\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(board_.calls.size(), 1u + 3u); // the count, then three polls
}

} // namespace
} // namespace tarvel::io
