// Where the state goes on Windows when ZELTIX_SIM_STATE names no file: a folder of its own in
// the user's local application data, which the environment may name wrongly.
#include "fake_deadline_clock.h"
#include "sim_tool.h"
#include "state_file.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>

namespace tarvel::zeltix_sim {
namespace {

using tarvel::testing::TempDir;

class DefaultStatePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"ZELTIX_SIM_STATE", "LOCALAPPDATA"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        testing::unsetEnv("ZELTIX_SIM_STATE");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            value ? testing::setEnv(name, *value) : testing::unsetEnv(name);
        }
    }

    TempDir dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DefaultStatePathTest, MakesAFolderInLocalApplicationData) {
    const auto local = dir_.path() / "Local";
    testing::setEnv("LOCALAPPDATA", local.string());
    EXPECT_EQ(stand_in::defaultStatePath(), local / "ZELTIX" / "zeltix-sim.state");
    EXPECT_TRUE(std::filesystem::is_directory(local / "ZELTIX"));
}

TEST_F(DefaultStatePathTest, LocalApplicationDataThatIsAFileIsRefused) {
    const auto local = dir_.path() / "file";
    testing::writeFile(local, "not a folder");
    testing::setEnv("LOCALAPPDATA", local.string());
    try {
        stand_in::defaultStatePath();
        ADD_FAILURE() << "a state path under " << local;
    } catch (const stand_in::StateFileError& error) {
        EXPECT_NE(std::string(error.what()).find(local.string()), std::string::npos)
            << error.what();
    }

    testing::FakeDeadlineClock clock;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runSimTool({"boards", "2"}, out, err, clock), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find(local.string()), std::string::npos) << err.str();
}

TEST_F(DefaultStatePathTest, WithoutLocalApplicationDataTheToolSaysWhatToSet) {
    testing::unsetEnv("LOCALAPPDATA");
    testing::FakeDeadlineClock clock;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runSimTool({}, out, err, clock), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("ZELTIX_SIM_STATE"), std::string::npos) << err.str();
}

} // namespace
} // namespace tarvel::zeltix_sim
