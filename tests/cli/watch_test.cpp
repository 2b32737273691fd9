// watch on the fake board and a clock of the test's own: first values, each change once and
// in order, the registers it reads, when it ends, and which polls count as late.
#include "io_tool_fixture.h"
#include "watch.h"

#include <ostream>

namespace tarvel::io {
namespace {

using namespace std::chrono_literals;
using testing::readByteCall;
using testing::readWordCall;

constexpr Line In(int n) {
    return {Line::Kind::IsoInput, n};
}
constexpr Line Lvttl(int n) {
    return {Line::Kind::Lvttl, n};
}

class WatchTest : public IoToolTest {
protected:
    WatchSummary watch(const std::vector<Line>& lines, const WatchOptions& options,
                       std::uint32_t board = 0) {
        return watchLines(
            board_.driver(), board, lines, options, clock_,
            [&](const std::vector<LineChange>& changes) { reports_.push_back(changes); });
    }

    static LineChange change(Line line, bool value, std::chrono::milliseconds elapsed) {
        const Edge edge = elapsed.count() == 0 ? Edge::Initial
                          : value              ? Edge::Rising
                                               : Edge::Falling;
        return {line, value, elapsed, FakeWatchClock::WallStart + elapsed, edge};
    }

    std::vector<std::vector<LineChange>> reports_;
};

TEST_F(WatchTest, ReportsFirstValuesThenEachChangeOnceInOrder) {
    scriptReads({0x0008, 0x0008, 0x0000, 0x0001, 0x0001, 0x0009}, // IN 3, IN 0
                {0x00, 0x00, 0x00, 0x02, 0x02, 0x00});            // LVTTL 1
    WatchOptions options;
    options.changes = 4;

    const WatchSummary summary = watch({In(3), Lvttl(1), In(0)}, options, 1);

    // The fourth change ends it: LVTTL 1 going back to 0 in the same poll is not reported.
    const std::vector<std::vector<LineChange>> expected = {
        {change(In(3), true, 0ms), change(Lvttl(1), false, 0ms), change(In(0), false, 0ms)},
        {change(In(3), false, 20ms)},
        {change(Lvttl(1), true, 30ms), change(In(0), true, 30ms)},
        {change(In(3), true, 50ms)},
    };
    EXPECT_EQ(reports_, expected);
    EXPECT_EQ(summary, (WatchSummary{6, 0}));
    EXPECT_EQ(clock_.begun, 1);
    std::vector<testing::DriverCall> calls;
    for (int poll = 0; poll < 6; ++poll) {
        calls.push_back(readWordCall(1, IsoInputReg));
        calls.push_back(readByteCall(1, LvttlDataReg));
    }
    EXPECT_EQ(board_.calls, calls);
}

TEST_F(WatchTest, ReadsOnlyTheRegistersOfTheLinesWatched) {
    WatchOptions options;
    options.interval = 250ms;
    options.duration = 1s;
    watch({Lvttl(3)}, options);
    EXPECT_EQ(board_.calls, std::vector<testing::DriverCall>(4, readByteCall(0, LvttlDataReg)));
    board_.calls.clear();
    watch({In(0), In(15)}, options);
    EXPECT_EQ(board_.calls, std::vector<testing::DriverCall>(4, readWordCall(0, IsoInputReg)));
}

struct TimingCase {
    const char* name;
    std::chrono::milliseconds interval;
    std::map<int, std::chrono::nanoseconds> delays; // by wait; wait n comes before poll n
    WatchSummary summary;
    std::size_t polled;                // polls that read the board
    std::chrono::milliseconds endedAt; // since the start
};

// For one second; the polls due at 0, 100, ..., 900 ms unless the interval says otherwise.
const TimingCase TimingCases[] = {
    {"OnTime", 100ms, {}, {10, 0}, 10, 1000ms},
    {"LateByOneIntervalIsOnTime", 100ms, {{3, 100ms}}, {10, 0}, 10, 1000ms},
    {"LateByMoreThanOneInterval", 100ms, {{3, 101ms}}, {10, 1}, 10, 1000ms},
    // Poll 3 starts at 550 ms: the poll due at 400 would start more than an interval late
    // and is passed over, the one due at 500 is not.
    {"LateOverSeveralIntervals", 100ms, {{3, 250ms}}, {10, 2}, 9, 1000ms},
    {"LateAtTheEnd", 100ms, {{9, 500ms}}, {10, 1}, 10, 1400ms},
    {"LateByLessThanAMillisecondOverTheInterval", 1ms, {{5, 1001us}}, {1000, 1}, 1000, 1000ms},
    // The last poll is followed by the wait for the end, not cut short.
    {"IntervalLongerThanWhatIsLeft", 700ms, {}, {2, 0}, 2, 1000ms},
};

void PrintTo(const TimingCase& c, std::ostream* out) {
    *out << c.name;
}

class WatchTimingTest : public WatchTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(WatchTimingTest, CountsLatePollsAndEndsOnTime) {
    clock_.delays = GetParam().delays;
    WatchOptions options;
    options.interval = GetParam().interval;
    options.duration = 1s;

    EXPECT_EQ(watch({In(0)}, options), GetParam().summary);
    EXPECT_EQ(board_.calls.size(), GetParam().polled);
    EXPECT_EQ(clock_.now() - FakeWatchClock::Start, GetParam().endedAt);
}

INSTANTIATE_TEST_SUITE_P(Timing, WatchTimingTest, ::testing::ValuesIn(TimingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchTest, StopsWhenToldBetweenPolls) {
    scriptReads({0x0000, 0x0001, 0x0000}, {});
    clock_.stopAtWait = 4;
    const WatchSummary summary = watch({In(0)}, WatchOptions{});
    EXPECT_EQ(summary, (WatchSummary{4, 0}));
    const std::vector<std::vector<LineChange>> expected = {
        {change(In(0), false, 0ms)}, {change(In(0), true, 10ms)}, {change(In(0), false, 20ms)}};
    EXPECT_EQ(reports_, expected);
}

} // namespace
} // namespace tarvel::io
