// The stand-in ZELTIX library in a process of its own, as the panel loads it: what it answers
// on a fresh or shared state, and how it copes with a state file it must not trust.
#include "state_file.h"

#include "child_process.h"
#include "temp_dir.h"
#include "unusable_temp_dirs.h"
#include "valid_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include <unistd.h>

namespace tarvel::sim {
namespace {

using tarvel::testing::readFile;
using tarvel::testing::TempDir;
using tarvel::testing::writeFile;

// What the probe prints on a board of its own: one board, inputs low, and the 0x11 it wrote
// with both groups set as outputs read back.
const std::string PrivateBoard = "cards=1 inputs=0x0000 lvttl=0x11\n";

class StandInLibraryTest : public ::testing::Test {
protected:
    std::filesystem::path statePath() const { return dir_.path() / "board.state"; }

    // Runs the probe, which is linked against the stand-in, on this test's state file.
    ChildRun probe(const std::string& option = "") const {
        return probeIn("ZELTIX_SIM_STATE='" + statePath().string() + "' ", option);
    }

    // The same in an environment of the caller's: a shell prefix of variable settings.
    ChildRun probeIn(const std::string& environment, const std::string& option = "") const {
        ChildRun run =
            runChild(environment + "'" + ZELTIX_PROBE + "' " + option, dir_.path() / "stderr");
        EXPECT_EQ(run.status, 0) << "the probe failed or was killed\n" << run.err;
        return run;
    }

    TempDir dir_;
};

TEST_F(StandInLibraryTest, FreshStateIsOneQuietBoard) {
    const ChildRun run = probe();
    EXPECT_EQ(run.out, PrivateBoard);
    EXPECT_EQ(run.err, "");
}

TEST_F(StandInLibraryTest, AnswersFromTheSharedState) {
    SharedState state = SharedState::openFile(statePath());
    state.storeBoardCount(3);
    state.updateLines([](SimState& lines) { lines.isoInputs = 0xBEEF; });

    EXPECT_EQ(probe().out, "cards=3 inputs=0xBEEF lvttl=0x11\n");
    const SimState after = state.load();
    EXPECT_EQ(after.lvttlData, 0x11);
    EXPECT_EQ(after.lvttlDir, 0x03);
}

struct UntrustedCase {
    const char* name;
    // Plants the file; returns the path whose contents must stay as they are.
    std::function<std::filesystem::path(const std::filesystem::path& state)> plant;
    const char* says;
};

const UntrustedCase UntrustedCases[] = {
    {"WrongFormat",
     [](const auto& state) {
         writeFile(state, std::string(StateFileSize, 'x'));
         return state;
     },
     "not a simulated board's state file"},
    {"Truncated",
     [](const auto& state) {
         writeFile(state, validState().substr(0, 20));
         return state;
     },
     "20 bytes long, not 32"},
    {"SymbolicLink",
     [](const auto& state) {
         auto target = state.parent_path() / "target.state";
         writeFile(target, validState());
         std::filesystem::create_symlink(target, state);
         return target;
     },
     "symbolic link"},
    {"AnotherUsersFile",
     [](const auto& state) {
         writeFile(state, validState());
         if (::chown(state.c_str(), 65534, 65534) != 0) {
             ADD_FAILURE() << "chown failed";
         }
         return state;
     },
     "belongs to another user"},
};

void PrintTo(const UntrustedCase& c, std::ostream* out) {
    *out << c.name;
}

class UntrustedStateTest : public StandInLibraryTest,
                           public ::testing::WithParamInterface<UntrustedCase> {};

TEST_P(UntrustedStateTest, GivesAPrivateBoardAndOneWarning) {
    if (std::string(GetParam().name) == "AnotherUsersFile" && ::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const auto kept = GetParam().plant(statePath());
    const std::string before = readFile(kept);

    const ChildRun run = probe();

    EXPECT_EQ(run.out, PrivateBoard);
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("using a private simulated board"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(readFile(kept), before);
}

INSTANTIATE_TEST_SUITE_P(Files, UntrustedStateTest, ::testing::ValuesIn(UntrustedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The trace shows every call in order, with what it took and gave, after what was there.
TEST_F(StandInLibraryTest, TraceAppendsEveryCall) {
    const auto trace = dir_.path() / "calls.trace";
    writeFile(trace, "earlier\n");
    probeIn("ZELTIX_SIM_STATE='" + statePath().string() + "' ZELTIX_SIM_TRACE='" + trace.string() +
            "' ");
    EXPECT_EQ(readFile(trace), "earlier\n"
                               "GetNumCards() = 1\n"
                               "RelInPort(0, 0) = 0x0000\n"
                               "RelOutPortB(0, 17, 0x03)\n"
                               "RelOutPortB(0, 16, 0x11)\n"
                               "RelInPortB(0, 16) = 0x11\n");
}

// A trace named in a shared folder may have been planted as a link to another file of the
// user's: that file is never written, the user is told, and the board still answers.
TEST_F(StandInLibraryTest, TraceNeverFollowsASymbolicLink) {
    const auto target = dir_.path() / "precious";
    writeFile(target, "keep\n");
    const auto trace = dir_.path() / "calls.trace";
    std::filesystem::create_symlink(target, trace);
    const ChildRun run = probeIn("ZELTIX_SIM_STATE='" + statePath().string() +
                                 "' ZELTIX_SIM_TRACE='" + trace.string() + "' ");
    EXPECT_EQ(run.out, PrivateBoard);
    EXPECT_EQ(run.err, "ZELTIX (simulated): cannot write the trace ZELTIX_SIM_TRACE names; "
                       "calls go untraced\n");
    EXPECT_EQ(readFile(target), "keep\n");
}

TEST_F(StandInLibraryTest, FileCutShortWhileInUseGivesAPrivateBoard) {
    SharedState::openFile(statePath()).storeBoardCount(2);

    const ChildRun run = probe("--cut-short");

    // The count was read before the cut; the rest comes from the private board.
    EXPECT_EQ(run.out, "cards=2 inputs=0x0000 lvttl=0x11\n");
    EXPECT_NE(run.err.find("cut short while in use"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

class UnusableTempDirLibraryTest : public StandInLibraryTest,
                                   public ::testing::WithParamInterface<UnusableTempDirCase> {};

TEST_P(UnusableTempDirLibraryTest, GivesAPrivateBoardAndOneWarning) {
    const auto tmpdir = GetParam().plant(dir_.path());

    const ChildRun run = probeIn(onlyTempDir(tmpdir));

    EXPECT_EQ(run.out, PrivateBoard);
    EXPECT_NE(run.err.find(tmpdir.string()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("using a private simulated board"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(TempDirs, UnusableTempDirLibraryTest,
                         ::testing::ValuesIn(UnusableTempDirCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvel::sim
