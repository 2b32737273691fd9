// zeltix-sim play on the simulated board: on the test's clock, which plays at once and can stop
// anywhere, and once in real time on the system's clock, with another program reading along.
#include "sim_tool_fixture.h"

#include "deadline_clock.h"
#include "recorded_run.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace tarvel::zeltix_sim {
namespace {

using tarvel::testing::readFile;
using tarvel::testing::RecordedRunVcd;
using tarvel::testing::writeFile;

class SimPlayTest : public SimToolTest {
protected:
    std::string recording(const std::string& name, const std::string& text) const {
        const auto path = dir_.path() / name;
        writeFile(path, text);
        return path.string();
    }
};

TEST_F(SimPlayTest, DrivesTheNamedLinesToTheirLastLevelsAndLeavesTheRest) {
    ASSERT_EQ(run({"inputs", "0x8008"}).status, 0);
    ASSERT_EQ(run({"lvttl", "1", "on"}).status, 0);
    const ToolRun played = run({"play", recording("run.vcd", RecordedRunVcd)});
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(played.out, "");
    EXPECT_EQ(played.err, "");
    const stand_in::BoardState after = stateNow();
    EXPECT_EQ(after.isoInputs, 0x8008) << "IN 3 high at the end, IN 15 as it was";
    EXPECT_EQ(after.lvttlOutside, 0x02) << "LVTTL 0 low at the end, LVTTL 1 as it was";
    EXPECT_EQ(clock_.waits.back(), std::chrono::milliseconds(3)) << "waits to the end";
}

// Stopped between the changes, the board holds what was driven up to then and no more: the
// changes came in the recording's order.
struct StopCase {
    const char* name;
    std::chrono::microseconds stopAt;
    std::uint16_t inputs;
    std::uint8_t outside;
    const char* says;
};

const StopCase StopCases[] = {
    {"AfterTheStart", std::chrono::microseconds(1000), 0x0000, 0x01,
     "zeltix-sim: play was stopped after 1 of 3 steps, at 0 s of 0.003 s; the lines stay "
     "as they were then\n"},
    {"AfterTheSecondChange", std::chrono::microseconds(2000), 0x0008, 0x01,
     "zeltix-sim: play was stopped after 2 of 3 steps, at 0.0015 s of 0.003 s; the lines stay "
     "as they were then\n"},
    {"BeforeTheEnd", std::chrono::microseconds(2900), 0x0008, 0x00,
     "zeltix-sim: play was stopped after 3 of 3 steps, at 0.0025 s of 0.003 s; the lines stay "
     "as they were then\n"},
};

void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

class SimPlayStopTest : public SimPlayTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SimPlayStopTest, LeavesWhatWasDrivenAndFails) {
    clock_.stopAt = GetParam().stopAt;
    const ToolRun played = run({"play", recording("run.vcd", RecordedRunVcd)});
    EXPECT_EQ(played.status, 1);
    EXPECT_EQ(played.err, GetParam().says);
    EXPECT_EQ(stateNow().isoInputs, GetParam().inputs);
    EXPECT_EQ(stateNow().lvttlOutside, GetParam().outside);
}

INSTANTIATE_TEST_SUITE_P(Stops, SimPlayStopTest, ::testing::ValuesIn(StopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimPlayTest, PlaysACsvOnTheBoardGivenAndNoOther) {
    ASSERT_EQ(run({"boards", "2"}).status, 0);
    const std::string csv = recording("run.csv", "time,IN_0,in 15,clock\n0,1,0,1\n0.5,1,1,0\n");
    const ToolRun played = run({"play", "--board", "1", csv, "--speed=4"});
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(played.err,
              "zeltix-sim: " + csv + ": passing over 1 name of no line of the board: clock\n");
    const stand_in::StateFile state = stand_in::StateFile::openFile(statePath());
    EXPECT_EQ(state.load(1).isoInputs, 0x8001);
    EXPECT_EQ(state.load(0), stand_in::BoardState{.boardCount = 2});
    EXPECT_EQ(clock_.waits.back(), std::chrono::milliseconds(125)) << "0.5 s four times as fast";
}

TEST_F(SimPlayTest, SaysHowManyStepsRanLate) {
    clock_.lateness = std::chrono::milliseconds(5);
    const ToolRun played = run({"play", recording("run.vcd", RecordedRunVcd)});
    EXPECT_EQ(played.status, 0);
    EXPECT_EQ(played.err, "zeltix-sim: 3 of 3 steps were driven more than 1 ms after their time\n");
}

std::string replaced(std::string text, const std::string& what, const std::string& with) {
    return text.replace(text.find(what), what.size(), with);
}

// A fault anywhere in the file: said with its line, and nothing driven, not even what comes
// before the fault.
struct FaultyFileCase {
    const char* name;
    const char* file;
    std::string text;
    std::string says; // after "zeltix-sim: " and the file's path
};

const FaultyFileCase FaultyFileCases[] = {
    {"LineNotOnTheBoard", "run.vcd", replaced(RecordedRunVcd, "LVTTL_0", "IN_16"),
     ":6: there is no line IN 16: the isolated inputs are IN 0 to IN 15; nothing was played\n"},
    {"UnknownInputInTheHeader", "run.csv", "time,IN_3,IN_16\n0,1,1\n",
     ":1: there is no line IN 16: the isolated inputs are IN 0 to IN 15; nothing was played\n"},
    {"ALevelLateInTheFile", "run.csv", "time,IN_3\n0,1\n1,0\n2,maybe\n",
     ":4: the level of IN 3 must be 1 or 0, on or off, high or low, not \"maybe\"; nothing was "
     "played\n"},
    {"TimeGoingBackAfterChanges", "run.vcd", std::string(RecordedRunVcd) + "#2000\n1\"\n",
     ":19: the time goes back, to #2000 after #3000; nothing was played\n"},
};

void PrintTo(const FaultyFileCase& c, std::ostream* out) {
    *out << c.name;
}

class SimPlayFaultTest : public SimPlayTest,
                         public ::testing::WithParamInterface<FaultyFileCase> {};

TEST_P(SimPlayFaultTest, ChangesNothing) {
    ASSERT_EQ(run({"inputs", "0x1234"}).status, 0);
    const std::string before = readFile(statePath());
    const std::string path = recording(GetParam().file, GetParam().text);
    const ToolRun played = run({"play", path});
    EXPECT_EQ(played.status, 1);
    EXPECT_EQ(played.err, "zeltix-sim: " + path + GetParam().says);
    EXPECT_EQ(readFile(statePath()), before);
    EXPECT_TRUE(clock_.waits.empty()) << "nothing was played";
}

INSTANTIATE_TEST_SUITE_P(Files, SimPlayFaultTest, ::testing::ValuesIn(FaultyFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimPlayTest, AFileThatIsNotThereMakesNoBoard) {
    const auto missing = (dir_.path() / "missing.vcd").string();
    const ToolRun played = run({"play", missing});
    EXPECT_EQ(played.status, 1);
    EXPECT_EQ(played.err, "zeltix-sim: cannot open the recording \"" + missing +
                              "\": No such file or directory; nothing was played\n");
    EXPECT_FALSE(std::filesystem::exists(statePath()));
}

TEST_F(SimPlayTest, AFolderIsNoRecording) {
    const auto folder = dir_.path() / "run.vcd";
    std::filesystem::create_directory(folder);
    const ToolRun played = run({"play", folder.string()});
    EXPECT_EQ(played.status, 1);
    EXPECT_EQ(played.err, "zeltix-sim: cannot read the recording \"" + folder.string() +
                              "\": it is a directory; nothing was played\n");
    EXPECT_FALSE(std::filesystem::exists(statePath()));
}

TEST_F(SimPlayTest, ABoardNotCountedIsRefusedBeforeAnythingIsDriven) {
    const ToolRun played = run({"play", "--board", "1", recording("run.vcd", RecordedRunVcd)});
    EXPECT_EQ(played.status, 1);
    EXPECT_NE(played.err.find("there is no board 1: the driver sees one board, board 0"),
              std::string::npos)
        << played.err;
    EXPECT_EQ(stateNow(), stand_in::BoardState{});
    EXPECT_TRUE(clock_.waits.empty());
}

TEST_F(SimPlayTest, LoopRefusesARecordingThatLastsNoTime) {
    const std::string path = recording("run.csv", "time,IN_3\n0,1\n");
    const ToolRun played = run({"play", "--loop", path});
    EXPECT_EQ(played.status, 1);
    EXPECT_EQ(played.err, "zeltix-sim: " + path +
                              ": it ends where it starts, at 0 s, so --loop would play it "
                              "without a pause\n");
    EXPECT_EQ(stateNow(), stand_in::BoardState{});
}

TEST_F(SimPlayTest, LoopEndsOnlyWhenStoppedAndThatIsItsEnd) {
    clock_.stopAt = std::chrono::milliseconds(7);
    const ToolRun played = run({"play", "--loop", recording("run.vcd", RecordedRunVcd)});
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(played.err, "");
    EXPECT_EQ(stateNow().isoInputs, 0x0000) << "IN 3 low again at 6 ms, high at 7.5 ms";
    EXPECT_EQ(stateNow().lvttlOutside, 0x01) << "LVTTL 0 high again at 6 ms";
}

// The one run in real time: short, and judged by what it drove and in which order, which
// another program reading along must see, never by how long anything took.
TEST_F(SimPlayTest, PlaysInRealTimeInTheRecordingsOrder) {
    std::string csv = "time_ms,IN_0,IN_1,IN_2,IN_3\n";
    constexpr int Steps = 8;
    for (int step = 0; step < Steps; ++step) {
        // One more input high at each step, so each state tells how far the play had got.
        csv += std::to_string(step * 5);
        for (int line = 0; line < 4; ++line) {
            csv += ((step >> line) & 1) != 0 ? ",1" : ",0";
        }
        csv += '\n';
    }
    const std::string path = recording("run.csv", csv);
    ASSERT_EQ(run({"show"}).status, 0);

    std::atomic<bool> done{false};
    std::vector<std::uint16_t> seen;
    std::thread reader([&] {
        const stand_in::StateFile state = stand_in::StateFile::openFile(statePath());
        while (!done) {
            const std::uint16_t inputs = state.load().isoInputs;
            if (seen.empty() || seen.back() != inputs) {
                seen.push_back(inputs);
            }
            // A pause, so that the play's writes are not starved of the lock.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    tarvel::SystemDeadlineClock clock;
    std::ostringstream out;
    std::ostringstream err;
    const int status = runSimTool({"play", path}, out, err, clock);
    done = true;
    reader.join();

    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(stateNow().isoInputs, Steps - 1);
    // What the reader saw climbs step by step: it may miss a step, never go back.
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GT(seen[i], seen[i - 1]) << "read " << seen[i] << " after " << seen[i - 1];
    }
    EXPECT_LT(seen.back(), Steps);
}

} // namespace
} // namespace tarvel::zeltix_sim
