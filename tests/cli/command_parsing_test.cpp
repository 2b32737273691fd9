// The command line read into each command's request: lines in each form the window's names
// take, options anywhere and in either form, each command's own arguments. What it refuses is in
// run_tool_test.cpp, with what the refusal leaves alone.
#include "direction_command.h"
#include "get_command.h"
#include "info_command.h"
#include "io_commands.h"
#include "set_command.h"
#include "wait_command.h"
#include "watch_command.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <variant>

namespace tarvel::io {
namespace {

using namespace std::chrono_literals;

// Shorthand for the expected lines of the cases below. The number is stored as given, with no
// range check, so a case must keep to lines that exist: 0 to 15 here, 0 to 3 for Lvttl.
constexpr Line In(int n) {
    return {Line::Kind::IsoInput, n};
}
constexpr Line Lvttl(int n) {
    return {Line::Kind::Lvttl, n};
}

using Request =
    std::variant<InfoRequest, GetRequest, SetRequest, DirectionRequest, WatchRequest, WaitRequest>;

// Starts from a default-constructed request and lets the case change it, so a case states only the
// fields that differ from the defaults or that it wants pinned. The caller names Fields, which
// lets the cases pass generic lambdas.
template <class Fields> Request request(const std::function<void(Fields&)>& change = {}) {
    Fields expected;
    // Calling an empty std::function would throw, and a case that expects plain defaults passes
    // none.
    if (change) {
        change(expected);
    }
    return expected;
}

// Each request as its own command reads it.
InfoRequest parseAs(const InfoRequest&, const CommandLine& line) {
    // The first argument is not read: its type alone picks the overload when the test visits the
    // expected variant.
    return parseInfo(line);
}
GetRequest parseAs(const GetRequest&, const CommandLine& line) {
    return parseGet(line);
}
SetRequest parseAs(const SetRequest&, const CommandLine& line) {
    return parseSet(line);
}
DirectionRequest parseAs(const DirectionRequest&, const CommandLine& line) {
    return parseDirection(line);
}
WatchRequest parseAs(const WatchRequest&, const CommandLine& line) {
    return parseWatch(line);
}
WaitRequest parseAs(const WaitRequest&, const CommandLine& line) {
    return parseWait(line);
}

struct ParseCase {
    const char* name;
    std::vector<std::string> args;
    // Compared by address, so it must point at the command's one entry, not at a copy.
    const CommandEntry* command;
    Request expected;
};

const ParseCase ParseCases[] = {
    {"Info", {"info"}, &InfoCommand, request<InfoRequest>()},
    {"InfoOnABoardGiven", {"info", "--board", "0"}, &InfoCommand, request<InfoRequest>([](auto& c) {
         c.board = 0;
     })},
    {"GetEveryLineWhenNoneIsNamed", {"get"}, &GetCommand, request<GetRequest>([](auto& c) {
         c.lines = allLines();
     })},
    // Each line once, in the order first named.
    {"LineNamesInEveryForm",
     {"get", "IN 3", "IN3", "in3", "In", "3", "LVTTL2", "lvttl 2", "Lvttl", "2", "IN 15", "IN 0"},
     &GetCommand,
     request<GetRequest>([](auto& c) {
         // The first four spellings all give IN 3, one of them split over two arguments, and the
         // next three give LVTTL 2. The result is not sorted: IN 15 stays ahead of IN 0.
         c.lines = {In(3), Lvttl(2), In(15), In(0)};
     })},
    {"OptionsAnywhereInEitherForm",
     {"--board=3", "get", "IN 1", "--json"},
     &GetCommand,
     request<GetRequest>([](auto& c) {
         c.board = 3;
         c.json = true;
         c.lines = {In(1)};
     })},
    {"WatchByDefault", {"watch"}, &WatchCommand, request<WatchRequest>([](auto& c) {
         c.lines = allLines();
         // Written out although it is the default, so that a change of the default fails here.
         c.watch.interval = 10ms;
     })},
    {"WatchForAWhile",
     {"watch", "LVTTL0", "--interval", "1", "--for", "60"},
     &WatchCommand,
     request<WatchRequest>([](auto& c) {
         c.lines = {Lvttl(0)};
         c.watch.interval = 1ms;
         // Bare numbers differ in unit by option: --interval 1 is 1 ms, while --for 60 is 60 s.
         c.watch.duration = 60s;
     })},
    {"WatchForChanges",
     {"watch", "--changes=5", "--interval=0xEA60", "IN", "7"},
     &WatchCommand,
     request<WatchRequest>([](auto& c) {
         c.lines = {In(7)};
         // Hexadecimal is read too: 0xEA60 is 60000, in milliseconds as it has no unit.
         c.watch.interval = 60000ms;
         c.watch.changes = 5;
     })},
    {"WatchWithUnitsEdgesAndATemplate",
     {"watch", "IN3", "--interval", "500us", "--for", "1.5s", "--changes", "2", "--edge", "falling",
      "--no-initial", "--format", "{line} {edge}"},
     &WatchCommand,
     request<WatchRequest>([](auto& c) {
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
     &WaitCommand,
     request<WaitRequest>([](auto& c) {
         c.conditions = {{In(3), LineLevel::High}, {Lvttl(0), LineLevel::Low}};
         c.timeout = 200ms;
         c.polling.interval = 2ms;
     })},
    {"WaitTimeoutInBareSeconds",
     {"wait", "IN", "0=0", "--timeout=2"},
     &WaitCommand,
     request<WaitRequest>([](auto& c) {
         // The line name may be split before its number, so "IN" and "0=0" together are IN 0 at
         // level 0.
         c.conditions = {{In(0), LineLevel::Low}};
         c.timeout = 2s;
     })},
    // The words both tools take, in any case.
    {"LinesInTheSharedGrammar",
     {"get", "IN3", "in_4", "In 5", "LVTTL_0", "lvttl1", "LVTTL", "2"},
     &GetCommand,
     request<GetRequest>(
         [](auto& c) { c.lines = {In(3), In(4), In(5), Lvttl(0), Lvttl(1), Lvttl(2)}; })},
    {"LevelsInTheSharedGrammar",
     {"set", "LVTTL0=on", "LVTTL_1=OFF", "lvttl2=High", "LVTTL 3=low"},
     &SetCommand,
     request<SetRequest>([](auto& c) {
         c.settings = {{Lvttl(0), LineLevel::High},
                       {Lvttl(1), LineLevel::Low},
                       {Lvttl(2), LineLevel::High},
                       {Lvttl(3), LineLevel::Low}};
     })},
    {"WaitLevelsInTheSharedGrammar",
     {"wait", "IN_3=ON", "in15=off"},
     &WaitCommand,
     request<WaitRequest>([](auto& c) {
         c.conditions = {{In(3), LineLevel::High}, {In(15), LineLevel::Low}};
     })},
    {"DirectionsInTheSharedGrammar",
     {"direction", "0=OUT", "1=Input"},
     &DirectionCommand,
     request<DirectionRequest>([](auto& c) {
         // Indexed by group number, true for output: 0=OUT sets the first element, 1=Input clears
         // the second.
         c.groupOutput = {true, false};
     })},
    {"SetInTheOrderGiven",
     {"set", "LVTTL3=0", "lvttl0=1", "LVTTL", "1=1"},
     &SetCommand,
     request<SetRequest>([](auto& c) {
         // Unlike the directions, settings keep the order of the arguments, so LVTTL 3 comes
         // first.
         c.settings = {
             {Lvttl(3), LineLevel::Low}, {Lvttl(0), LineLevel::High}, {Lvttl(1), LineLevel::High}};
     })},
    {"DirectionInEitherOrder",
     {"direction", "1=out", "0=in"},
     &DirectionCommand,
     request<DirectionRequest>([](auto& c) {
         // 1=out comes first on the command line yet fills the second element, as the group number
         // decides the place.
         c.groupOutput = {false, true};
     })},
    {"DirectionBothOutputs",
     {"direction", "0=out", "--board", "1", "1=out"},
     &DirectionCommand,
     request<DirectionRequest>([](auto& c) {
         c.board = 1;
         c.groupOutput = {true, true};
     })},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ParseCase's namespace; a
// failure then shows the case's name.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

class CommandParsingTest : public ::testing::TestWithParam<ParseCase> {};

// Reads in two steps, as separate checks: readCommandLine finds the command and leaves the rest in
// a CommandLine, then the parser for the expected request's type turns that into a request. The
// parser is chosen by the expected type and not by the command found, so only the first check
// notices a wrong command.
TEST_P(CommandParsingTest, ReadsTheCommand) {
    const ReadCommand read = readCommandLine(GetParam().args);
    EXPECT_EQ(read.command, GetParam().command);
    const Request parsed =
        std::visit([&](const auto& expected) -> Request { return parseAs(expected, read.line); },
                   GetParam().expected);
    EXPECT_EQ(parsed, GetParam().expected);
}

// The case's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(CommandLines, CommandParsingTest, ::testing::ValuesIn(ParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the round trip, each name parsing back to the line it came from, and then the whole list,
// where order counts: 16 inputs followed by 4 LVTTL lines.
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
