// The stand-in ZELTIX library in a process of its own, as the panel loads it: what it answers
// on a fresh or shared state, and how it copes with a state file it must not trust.
#include "state_file.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

namespace tarvel::sim {
namespace {

using tarvel::testing::readFile;
using tarvel::testing::TempDir;
using tarvel::testing::writeFile;

struct ProbeRun {
    std::string out;
    std::string err;
};

// Runs the probe, which is linked against the stand-in, on the given state file.
ProbeRun runProbe(const std::filesystem::path& state, const std::filesystem::path& errFile) {
    const std::string command =
        "ZELTIX_SIM_STATE='" + state.string() + "' '" ZELTIX_PROBE "' 2>'" + errFile.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "probe status " << status;
    return {out, readFile(errFile)};
}

class StandInLibraryTest : public ::testing::Test {
protected:
    std::filesystem::path statePath() const { return dir_.path() / "board.state"; }
    ProbeRun probe() const { return runProbe(statePath(), dir_.path() / "stderr"); }
    TempDir dir_;
};

TEST_F(StandInLibraryTest, FreshStateIsOneQuietBoard) {
    const ProbeRun run = probe();
    // The probe sets both groups as outputs and writes 0x11: LVTTL 0 and LVTTL 2 read back high.
    EXPECT_EQ(run.out, "cards=1 inputs=0x0000 lvttl=0x11\n");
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

TEST_F(StandInLibraryTest, UntrustedFileGivesAPrivateBoardAndOneWarning) {
    const std::string planted(StateFileSize, 'x');
    writeFile(statePath(), planted);

    const ProbeRun run = probe();

    EXPECT_EQ(run.out, "cards=1 inputs=0x0000 lvttl=0x11\n");
    EXPECT_NE(run.err.find("not a simulated board's state file"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("using a private simulated board"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(readFile(statePath()), planted);
}

} // namespace
} // namespace tarvel::sim
