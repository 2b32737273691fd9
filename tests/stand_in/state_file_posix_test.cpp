// The state file against what only a POSIX system lets a test do to a process: kill it while
// it makes the file.
#include "child_process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace tarvel::stand_in {
namespace {

using tarvel::testing::ChildRun;
using tarvel::testing::runChild;
using tarvel::testing::shellQuoted;
using tarvel::testing::TempDir;

// Killed just before the file would have its name, the process leaves nothing in the folder:
// no state file, which nobody could then tell from a whole one, and nothing under another name.
TEST(StateFileCreationTest, AProcessKilledWhileMakingItLeavesNothingBehind) {
    TempDir dir;
    TempDir logs;
    const auto path = dir.path() / "board.state";

    const ChildRun run =
        runChild(shellQuoted(KILLED_WHILE_NAMING) + " " + shellQuoted(path.string()),
                 logs.path() / "stderr");

    EXPECT_EQ(run.status, -1) << "it was not killed: " << run.err;
    std::vector<std::string> left;
    std::transform(std::filesystem::directory_iterator(dir.path()),
                   std::filesystem::directory_iterator(), std::back_inserter(left),
                   [](const auto& entry) { return entry.path().filename().string(); });
    EXPECT_TRUE(left.empty()) << "left behind: " << ::testing::PrintToString(left);
}

} // namespace
} // namespace tarvel::stand_in
