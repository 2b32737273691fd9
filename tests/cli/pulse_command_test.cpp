// pulse on the fake board and a clock of the test's own: every register call and the time it
// was made, from the level found and back to it; edges on deadlines from the start however late
// one came; Ctrl-C; and a line that does not follow, as on a group set as input.
#include "io_tool_fixture.h"

#include <ostream>

namespace tarvel::io {
namespace {

using namespace std::chrono_literals;
using testing::DriverCall;
using testing::getNumCardsCall;
using testing::readByteCall;
using testing::writeByteCall;

struct TimedCall {
    DriverCall call;
    std::chrono::microseconds at; // since the start
    friend bool operator==(const TimedCall&, const TimedCall&) = default;
};

void PrintTo(const TimedCall& c, std::ostream* out) {
    *out << c.call << " at " << c.at.count() << " us";
}

class PulseTest : public IoToolTest {
protected:
    // An LVTTL data register that reads what was last written to it, as the lines of groups
    // set as outputs do; or, with followsWrites off, what is driven outside, as on inputs.
    void boardWithLvttl(std::uint8_t byte, bool followsWrites = true) {
        lvttl_ = byte;
        board_.onRead = [this](std::uint32_t, std::uint32_t) {
            calls_.push_back({readByteCall(0, LvttlDataReg), since()});
            return std::uint32_t{lvttl_};
        };
        board_.onWrite = [this, followsWrites](std::uint32_t, std::uint32_t offset,
                                               std::uint32_t value) {
            calls_.push_back({writeByteCall(0, offset, value), since()});
            if (followsWrites) {
                lvttl_ = static_cast<std::uint8_t>(value);
            }
        };
    }

    std::chrono::microseconds since() {
        return std::chrono::duration_cast<std::chrono::microseconds>(clock_.now() -
                                                                     FakeWatchClock::Start);
    }

    // One edge: the register read, and written with the line's bit changed.
    static std::vector<TimedCall> edge(std::uint8_t after, std::chrono::microseconds at) {
        return {{readByteCall(0, LvttlDataReg), at}, {writeByteCall(0, LvttlDataReg, after), at}};
    }

    std::uint8_t lvttl_ = 0;
    std::vector<TimedCall> calls_;
};

struct PulseCase {
    const char* name;
    std::vector<std::string> args;
    std::uint8_t found;
    std::map<int, std::chrono::nanoseconds> delays; // by wait, from 1
    // The bytes written and when, after the read of the level found and the read-back of the
    // first edge.
    std::vector<std::pair<std::uint8_t, std::chrono::microseconds>> writes;
};

const PulseCase PulseCases[] = {
    {"OneHighPulseFromLow",
     {"pulse", "LVTTL0", "--width", "10ms"},
     0x00,
     {},
     {{0x01, 0ms}, {0x00, 10ms}}},
    // A line found high pulses low; the bits of other lines and of no line stay as read.
    {"LowPulsesFromHighKeepingTheOtherBits",
     {"pulse", "LVTTL_3", "--width", "10ms", "--count", "3", "--period", "25ms"},
     0xEC,
     {},
     {{0xCC, 0ms}, {0xEC, 10ms}, {0xCC, 25ms}, {0xEC, 35ms}, {0xCC, 50ms}, {0xEC, 60ms}}},
    {"PeriodTwiceTheWidthWhenNotGiven",
     {"pulse", "lvttl 1", "--width", "500us", "--count", "2"},
     0x00,
     {},
     {{0x02, std::chrono::microseconds(0)}, {0x00, 500us}, {0x02, 1000us}, {0x00, 1500us}}},
    // A fall held back by 3 ms shifts neither the next rise nor the next fall.
    {"ALateEdgeShiftsNoneAfterIt",
     {"pulse", "LVTTL2", "--width", "10ms", "--count", "2", "--period", "20ms"},
     0x00,
     {{1, 3ms}},
     {{0x10, 0ms}, {0x00, 13ms}, {0x10, 20ms}, {0x00, 30ms}}},
};

void PrintTo(const PulseCase& c, std::ostream* out) {
    *out << c.name;
}

class PulseTrafficTest : public PulseTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(PulseTrafficTest, DrivesEachEdgeOnItsDeadlineAndLeavesTheLineAsFound) {
    boardWithLvttl(GetParam().found);
    clock_.delays = GetParam().delays;

    const ToolRun result = run(GetParam().args);

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out + result.err, "");
    std::vector<TimedCall> expected = {{readByteCall(0, LvttlDataReg), {}}};
    for (std::size_t i = 0; i < GetParam().writes.size(); ++i) {
        const auto& [written, at] = GetParam().writes[i];
        const std::vector<TimedCall> calls = edge(written, at);
        expected.insert(expected.end(), calls.begin(), calls.end());
        if (i == 0) {
            expected.push_back({readByteCall(0, LvttlDataReg), at}); // the read-back
        }
    }
    EXPECT_EQ(calls_, expected);
    EXPECT_EQ(lvttl_, GetParam().found);
    EXPECT_EQ(board_.calls.front(), getNumCardsCall());
}

INSTANTIATE_TEST_SUITE_P(Pulse, PulseTrafficTest, ::testing::ValuesIn(PulseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PulseTest, CtrlCPutsTheLineBackAndSaysHowManyPulsesWereWhole) {
    boardWithLvttl(0x00);
    clock_.stopAtWait = 2; // waiting for the second rise
    const ToolRun result = run({"pulse", "LVTTL0", "--width", "1ms", "--count", "3"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tarvel-io: stopped after 1 of 3 pulses; LVTTL 0 is back at 0\n");
    EXPECT_EQ(lvttl_, 0x00);
}

TEST_F(PulseTest, CtrlCWithinAPulseEndsItAtOnce) {
    boardWithLvttl(0x00);
    clock_.stopAtWait = 1;
    const ToolRun cut = run({"pulse", "LVTTL0", "--width", "1ms"});
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.err, "tarvel-io: stopped after 0 of 1 pulses; LVTTL 0 is back at 0\n");
    ASSERT_FALSE(calls_.empty());
    EXPECT_EQ(calls_.back().call, writeByteCall(0, LvttlDataReg, 0x00));
}

// A line of a group set as input reads the level outside whatever was written: the pulse ends
// at its first edge, the line's bit written back, and says what to do.
TEST_F(PulseTest, ALineThatDoesNotFollowEndsItWithTheFix) {
    boardWithLvttl(0x00, false);
    const ToolRun result = run({"pulse", "LVTTL 2", "--width", "10ms", "--count", "5"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "tarvel-io: LVTTL 2 reads 0 after being driven to 1: group 1 (LVTTL 2 and LVTTL 3) "
              "is likely set as input; 'tarvel-io direction 0=in|out 1=out' (the direction "
              "cannot be read back: give the other group as it should be) makes it an output\n");
    ASSERT_FALSE(calls_.empty());
    EXPECT_EQ(calls_.back().call, writeByteCall(0, LvttlDataReg, 0x00));
    EXPECT_EQ(calls_.back().at.count(), 0);
}

} // namespace
} // namespace tarvel::io
