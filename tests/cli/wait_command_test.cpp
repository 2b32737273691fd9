// wait on the fake board and a clock of the test's own: met at once, met after some polls, a
// timeout exactly at its deadline with what was last read, and the registers it reads.
#include "io_tool_fixture.h"
#include "wait_command.h"

#include <ostream>

namespace tarvel::io {
namespace {

using namespace std::chrono_literals;
using testing::DriverCall;
using testing::getNumCardsCall;
using testing::readByteCall;
using testing::readWordCall;

struct WaitCase {
    const char* name;
    std::vector<std::string> args;
    std::map<int, std::chrono::nanoseconds> delays; // by wait; wait n comes before poll n + 1
    int status;
    std::size_t polls;
    std::chrono::microseconds endedAt; // since the start
    std::string err;
};

// IN 3 rises at the third poll; LVTTL 0 reads 1 throughout.
const WaitCase WaitCases[] = {
    {"MetAtOnce", {"wait", "LVTTL0=1", "--timeout", "1s"}, {}, 0, 1, 0ms, ""},
    {"MetAfterSomePolls", {"wait", "IN3=1", "LVTTL0=1", "--timeout", "1s"}, {}, 0, 3, 20ms, ""},
    {"MetWithoutATimeout", {"wait", "IN3=1"}, {}, 0, 3, 20ms, ""},
    // The last poll is at the deadline itself, however it falls between the intervals.
    {"TimedOutAtTheDeadline",
     {"wait", "IN3=1", "LVTTL0=0", "--timeout", "25ms"},
     {},
     ExitNotMet,
     4,
     25ms,
     "tarvel-io: timed out after 25ms waiting for IN 3=1, LVTTL 0=0; last read IN 3=1, "
     "LVTTL 0=1\n"},
    {"TimedOutOnAnIntervalsMark",
     {"wait", "LVTTL0=0", "--timeout", "100ms", "--interval", "50ms"},
     {},
     ExitNotMet,
     3,
     100ms,
     "tarvel-io: timed out after 100ms waiting for LVTTL 0=0; last read LVTTL 0=1\n"},
    {"NoTimeoutChecksOnce",
     {"wait", "IN3=1", "--timeout", "0"},
     {},
     ExitNotMet,
     1,
     0ms,
     "tarvel-io: timed out after 0s waiting for IN 3=1; last read IN 3=0\n"},
    // A poll held back past the deadline is the last one; it does not wait again.
    {"HeldBackPastTheDeadline",
     {"wait", "LVTTL0=0", "--timeout", "30ms", "--interval", "10ms"},
     {{2, 15ms}},
     ExitNotMet,
     4,
     35ms,
     "tarvel-io: 1 of 4 polls ran late, more than 10ms after they were due\n"
     "tarvel-io: timed out after 30ms waiting for LVTTL 0=0; last read LVTTL 0=1\n"},
};

void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << c.name;
}

class WaitTest : public IoToolTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, EndsWhenEveryConditionHoldsOrAtTheTimeout) {
    scriptReads({0x0000, 0x0000, 0x0008}, {0x01});
    clock_.delays = GetParam().delays;
    const ToolRun result = run(GetParam().args);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_EQ(clock_.now() - FakeWatchClock::Start, GetParam().endedAt);
    // The count, then each poll's reads of the registers that hold the lines.
    EXPECT_EQ(board_.calls.front(), getNumCardsCall());
    const bool lvttl = GetParam().args[1].starts_with("LVTTL") ||
                       (GetParam().args.size() > 2 && GetParam().args[2].starts_with("LVTTL"));
    const bool inputs = GetParam().args[1].starts_with("IN");
    EXPECT_EQ(board_.calls.size(), 1 + GetParam().polls * ((lvttl ? 1 : 0) + (inputs ? 1 : 0)));
}

INSTANTIATE_TEST_SUITE_P(Wait, WaitTest, ::testing::ValuesIn(WaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IoToolTest, WaitStoppedByCtrlCSaysSoWithTheNotMetStatus) {
    clock_.stopAtWait = 2;
    const ToolRun result = run({"wait", "IN 5=1", "--timeout", "2m"});
    EXPECT_EQ(result.status, ExitNotMet);
    EXPECT_EQ(result.err, "tarvel-io: stopped waiting for IN 5=1; last read IN 5=0\n");
    EXPECT_EQ(board_.calls,
              (std::vector<DriverCall>{getNumCardsCall(), readWordCall(0, 0), readWordCall(0, 0)}));
}

TEST_F(IoToolTest, WaitOnALineOfEachRegisterReadsBothEachPoll) {
    scriptReads({0x8000}, {0x20});
    const ToolRun result = run({"wait", "LVTTL 3=1", "IN15=1", "--board", "0"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(board_.calls, (std::vector<DriverCall>{getNumCardsCall(), readWordCall(0, 0),
                                                     readByteCall(0, LvttlDataReg)}));
}

} // namespace
} // namespace tarvel::io
