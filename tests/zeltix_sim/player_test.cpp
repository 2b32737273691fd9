// The player on a clock of the test's own: each step at its own deadline from the start, however
// late the one before it ran, in the recording's order; the end waited for; a stop kept to.
#include "player.h"

#include "fake_deadline_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvel::zeltix_sim {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using tarvel::testing::FakeDeadlineClock;

recording::Recording threeSteps() {
    recording::Recording recording;
    recording.steps = {{milliseconds(0), {{{Line::Kind::IsoInput, 3}, true}}},
                       {milliseconds(10), {{{Line::Kind::IsoInput, 3}, false}}},
                       {milliseconds(25), {{{Line::Kind::Lvttl, 0}, true}}}};
    recording.end = milliseconds(40);
    return recording;
}

class PlayerTest : public ::testing::Test {
protected:
    PlayResult play(const PlayOptions& options = {}) {
        return playRecording(recording_, options, clock_, [&](const recording::RecordedStep& step) {
            driven_.push_back(step.at);
            drivenAt_.push_back(clock_.now() - clock_.start());
        });
    }

    recording::Recording recording_ = threeSteps();
    FakeDeadlineClock clock_;
    std::vector<nanoseconds> driven_;   // the steps, by their time in the recording
    std::vector<nanoseconds> drivenAt_; // when, by the clock
};

TEST_F(PlayerTest, DrivesEachStepAtItsTimeThenWaitsToTheEnd) {
    const PlayResult result = play();
    EXPECT_TRUE(result.played);
    EXPECT_EQ(result.steps, 3u);
    EXPECT_EQ(result.late, 0u);
    EXPECT_EQ(result.reached, milliseconds(40));
    EXPECT_EQ(clock_.begun, 1);
    EXPECT_EQ(driven_,
              (std::vector<nanoseconds>{milliseconds(0), milliseconds(10), milliseconds(25)}));
    EXPECT_EQ(clock_.waits, (std::vector<nanoseconds>{milliseconds(0), milliseconds(10),
                                                      milliseconds(25), milliseconds(40)}));
}

// Deadlines reckoned from the start, not from the step before: a late step does not put off
// the next one's deadline, and counts as late.
TEST_F(PlayerTest, LateStepsKeepTheirDeadlinesAndAreCounted) {
    clock_.lateness = milliseconds(2);
    const PlayResult result = play();
    EXPECT_EQ(clock_.waits, (std::vector<nanoseconds>{milliseconds(0), milliseconds(10),
                                                      milliseconds(25), milliseconds(40)}));
    EXPECT_EQ(result.late, 3u);
    EXPECT_TRUE(result.played);
}

TEST_F(PlayerTest, SpeedScalesEveryDeadline) {
    play({2.0, false});
    EXPECT_EQ(clock_.waits, (std::vector<nanoseconds>{milliseconds(0), milliseconds(5),
                                                      nanoseconds(12'500'000), milliseconds(20)}));
}

TEST_F(PlayerTest, AStopEndsItBeforeTheNextStepAndSaysHowFarItGot) {
    clock_.stopAt = milliseconds(15);
    const PlayResult result = play();
    EXPECT_FALSE(result.played);
    EXPECT_EQ(result.steps, 2u);
    EXPECT_EQ(result.reached, milliseconds(10));
    EXPECT_EQ(driven_, (std::vector<nanoseconds>{milliseconds(0), milliseconds(10)}));
}

TEST_F(PlayerTest, LoopPlaysFromTheStartAgainOnDeadlinesThatRunOn) {
    clock_.stopAt = milliseconds(95);
    const PlayResult result = play({1.0, true});
    EXPECT_FALSE(result.played);
    EXPECT_EQ(drivenAt_,
              (std::vector<nanoseconds>{milliseconds(0), milliseconds(10), milliseconds(25),
                                        milliseconds(40), milliseconds(50), milliseconds(65),
                                        milliseconds(80), milliseconds(90)}));
}

TEST_F(PlayerTest, ARecordingWithoutStepsStillLastsToItsEnd) {
    recording_.steps.clear();
    const PlayResult result = play();
    EXPECT_TRUE(result.played);
    EXPECT_EQ(clock_.waits, (std::vector<nanoseconds>{milliseconds(40)}));
}

} // namespace
} // namespace tarvel::zeltix_sim
