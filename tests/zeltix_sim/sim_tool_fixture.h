// zeltix-sim run in-process on a state file of the test's own.
#pragma once

#include "show_command.h"
#include "sim_tool.h"
#include "sim_usage_text.h"
#include "state_file.h"

#include "fake_deadline_clock.h"
#include "temp_dir.h"
#include "valid_state.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tarvel::zeltix_sim {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Each test gets its own state file, named as the tests' users name theirs.
class SimToolTest : public ::testing::Test {
protected:
    void SetUp() override { testing::setEnv("ZELTIX_SIM_STATE", statePath().string()); }
    void TearDown() override { testing::unsetEnv("ZELTIX_SIM_STATE"); }

    std::filesystem::path statePath() const { return dir_.path() / "board.state"; }

    ToolRun run(const std::vector<std::string>& args) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = runSimTool(args, out, err, clock_);
        return {status, out.str(), err.str()};
    }

    stand_in::BoardState stateNow() const {
        return stand_in::StateFile::openFile(statePath()).load();
    }

    testing::TempDir dir_;
    testing::FakeDeadlineClock clock_;
};

} // namespace tarvel::zeltix_sim
