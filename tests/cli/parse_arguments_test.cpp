// The command line read into a command: lines in each form the window's names take, options
// anywhere and in either form, each command's own arguments. What it refuses is in
// run_tool_test.cpp, with what the refusal leaves alone.
#include "parse_arguments.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace tarvel::io {
namespace {

using namespace std::chrono_literals;

// These two let the expected lines below read much like the command lines they come from.
constexpr Line In(int n) {
    return {Line::Kind::IsoInput, n};
}
constexpr Line Lvttl(int n) {
    return {Line::Kind::Lvttl, n};
}

// Starts from a fresh IoCommand and changes only what a case names. Since the whole command is
// compared, a field that parsing sets without being asked fails the case too.
IoCommand command(IoCommand::Kind kind, const std::function<void(IoCommand&)>& change = {}) {
    IoCommand expected;
    expected.kind = kind;
    // Without a change the function is empty, and calling it would throw.
    if (change) {
        change(expected);
    }
    return expected;
}

struct ParseCase {
    const char* name;
    std::vector<std::string> args;
    IoCommand expected;
};

// The arguments stand as a shell would hand them over, already split: "IN 3" is one quoted
// argument, while "In", "3" are two that the parser must join into one line.
const ParseCase ParseCases[] = {
    {"Info", {"info"}, command(IoCommand::Kind::Info)},
    {"InfoOnABoardGiven",
     {"info", "--board", "0"},
     command(IoCommand::Kind::Info, [](IoCommand& c) { c.board = 0; })},
    {"GetEveryLineWhenNoneIsNamed",
     {"get"},
     command(IoCommand::Kind::Get, [](IoCommand& c) { c.lines = allLines(); })},
    // Each line once, in the order first named.
    {"LineNamesInEveryForm",
     {"get", "IN 3", "IN3", "in3", "In", "3", "LVTTL2", "lvttl 2", "Lvttl", "2", "IN 15", "IN 0"},
     command(IoCommand::Kind::Get,
             [](IoCommand& c) {
                 // The eleven arguments after get name four lines: IN 3 in four spellings, LVTTL 2
                 // in three, then IN 15 and IN 0. They are sorted neither by number nor by kind.
                 c.lines = {In(3), Lvttl(2), In(15), In(0)};
             })},
    // The last of an option given twice counts.
    {"OptionsAnywhereInEitherForm",
     {"--board=2", "get", "--json", "IN 1", "--board", "3"},
     command(IoCommand::Kind::Get,
             [](IoCommand& c) {
                 // --board=2, given before the command, is overwritten by the later --board 3.
                 c.board = 3;
                 c.json = true;
                 c.lines = {In(1)};
             })},
    {"WatchByDefault",
     {"watch"},
     command(IoCommand::Kind::Watch,
             [](IoCommand& c) {
                 // With no line named, watch takes all of them, as get does. The limits on time
                 // and changes keep the values of a fresh IoCommand.
                 c.lines = allLines();
                 c.watch.interval = 10ms;
             })},
    {"WatchForAWhile",
     {"watch", "LVTTL0", "--interval", "1", "--for", "60"},
     command(IoCommand::Kind::Watch,
             [](IoCommand& c) {
                 // The same kind of bare number counts differently by option: --interval 1 is a
                 // millisecond, --for 60 is a minute of seconds.
                 c.lines = {Lvttl(0)};
                 c.watch.interval = 1ms;
                 c.watch.duration = 60s;
             })},
    {"WatchForChanges",
     {"watch", "--changes=5", "--interval=0xEA60", "IN", "7"},
     command(IoCommand::Kind::Watch,
             [](IoCommand& c) {
                 // "IN" and "7" are joined even after options, whose values here follow an equals
                 // sign.
                 c.lines = {In(7)};
                 c.watch.interval = 60000ms;
                 c.watch.changes = 5;
             })},
    {"WatchWithUnitsEdgesAndATemplate",
     {"watch", "IN3", "--interval", "500us", "--for", "1.5s", "--changes", "2", "--edge", "falling",
      "--no-initial", "--format", "{line} {edge}"},
     command(IoCommand::Kind::Watch,
             [](IoCommand& c) {
                 // The template comes as one argument and is stored as typed, its fields not yet
                 // filled in.
                 c.lines = {In(3)};
                 c.watch.interval = 500us;
                 c.watch.duration = 1500ms;
                 c.watch.changes = 2;
                 c.watch.edges = EdgeFilter::Falling;
                 c.watch.initial = false;
                 c.watch.format = "{line} {edge}";
             })},
    {"WaitForLinesOfBothKinds",
     {"wait", "IN 3=1", "lvttl0=0", "--timeout", "200ms", "--interval", "2ms"},
     command(IoCommand::Kind::Wait,
             [](IoCommand& c) {
                 // Each setting is split at its equals sign into a line and a level. The polling
                 // interval of wait is kept in the watch options, its timeout in a field of the
                 // command itself.
                 c.settings = {{In(3), LineLevel::High}, {Lvttl(0), LineLevel::Low}};
                 c.timeout = 200ms;
                 c.watch.interval = 2ms;
             })},
    {"WaitTimeoutInBareSeconds",
     {"wait", "IN", "0=0", "--timeout=2"},
     command(IoCommand::Kind::Wait,
             [](IoCommand& c) {
                 // "IN", "0=0" is joined first and split after: the first 0 is the line's number,
                 // the second its level.
                 c.settings = {{In(0), LineLevel::Low}};
                 c.timeout = 2s;
             })},
    // The words both tools take, in any case.
    {"LinesInTheSharedGrammar",
     {"get", "IN3", "in_4", "In 5", "LVTTL_0", "lvttl1", "LVTTL", "2"},
     command(IoCommand::Kind::Get,
             [](IoCommand& c) { c.lines = {In(3), In(4), In(5), Lvttl(0), Lvttl(1), Lvttl(2)}; })},
    {"LevelsInTheSharedGrammar",
     {"set", "LVTTL0=on", "LVTTL_1=OFF", "lvttl2=High", "LVTTL 3=low"},
     command(IoCommand::Kind::Set,
             [](IoCommand& c) {
                 // on and high mean the same level as 1, off and low the same as 0, in any mix of
                 // case.
                 c.settings = {{Lvttl(0), LineLevel::High},
                               {Lvttl(1), LineLevel::Low},
                               {Lvttl(2), LineLevel::High},
                               {Lvttl(3), LineLevel::Low}};
             })},
    {"WaitLevelsInTheSharedGrammar",
     {"wait", "IN_3=ON", "in15=off"},
     command(IoCommand::Kind::Wait,
             [](IoCommand& c) {
                 c.settings = {{In(3), LineLevel::High}, {In(15), LineLevel::Low}};
             })},
    {"DirectionsInTheSharedGrammar",
     {"direction", "0=OUT", "1=Input"},
     command(IoCommand::Kind::Direction,
             [](IoCommand& c) {
                 // The index is the group and true means output, so 0=OUT sets the first entry and
                 // 1=Input clears the second.
                 c.groupOutput = {true, false};
             })},
    {"SetInTheOrderGiven",
     {"set", "LVTTL3=0", "lvttl0=1", "LVTTL", "1=1"},
     command(IoCommand::Kind::Set,
             [](IoCommand& c) {
                 // Settings keep the order typed, LVTTL 3 first; they are not put in the order of
                 // the lines.
                 c.settings = {{Lvttl(3), LineLevel::Low},
                               {Lvttl(0), LineLevel::High},
                               {Lvttl(1), LineLevel::High}};
             })},
    {"DirectionInEitherOrder",
     {"direction", "1=out", "0=in"},
     command(IoCommand::Kind::Direction,
             [](IoCommand& c) {
                 // Unlike settings, groups are stored by number, so giving group 1 first changes
                 // nothing in the result.
                 c.groupOutput = {false, true};
             })},
    {"DirectionBothOutputs",
     {"direction", "0=out", "--board", "1", "1=out"},
     command(IoCommand::Kind::Direction,
             [](IoCommand& c) {
                 // An option and its value may stand between the two groups without parting them.
                 c.board = 1;
                 c.groupOutput = {true, true};
             })},
};

void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseArgumentsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseArgumentsTest, ReadsTheCommand) {
    EXPECT_EQ(parseArguments(GetParam().args), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ParseArgumentsTest, ::testing::ValuesIn(ParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the order, the 16 inputs before the 4 LVTTL lines, and that each name printed can be
// typed back in: parseLine has to return the very line that lineName was given.
TEST(LineNames, AreTheWindowsOwnInItsOrder) {
    std::vector<std::string> names;
    for (const Line& line : allLines()) {
        names.push_back(lineName(line));
        EXPECT_EQ(parseLine(names.back()), line);
    }
    EXPECT_EQ(names, (std::vector<std::string>{
                         "IN 0",  "IN 1",  "IN 2",    "IN 3",    "IN 4",    "IN 5",   "IN 6",
                         "IN 7",  "IN 8",  "IN 9",    "IN 10",   "IN 11",   "IN 12",  "IN 13",
                         "IN 14", "IN 15", "LVTTL 0", "LVTTL 1", "LVTTL 2", "LVTTL 3"}));
}

} // namespace
} // namespace tarvel::io
