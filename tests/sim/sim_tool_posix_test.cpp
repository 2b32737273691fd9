// zeltix-sim against what only a POSIX system lets one plant: symbolic links, files of other
// users, and a shared temporary directory.
#include "sim_tool_fixture.h"

#include "another_users_file.h"
#include "child_process.h"
#include "unusable_temp_dirs.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvel::sim {
namespace {

using tarvel::testing::readFile;
using tarvel::testing::TempDir;
using tarvel::testing::writeFile;

// Running the tool with no arguments is enough to create the state file, so the stat call that
// follows has something to look at.
TEST_F(SimToolTest, NewStateFileIsPrivate) {
    ASSERT_EQ(run({}).status, 0);
    struct stat info {};
    ASSERT_EQ(::stat(statePath().c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries. What is left, 0600, is read and
    // write for the owner and nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SimToolTest, NeverOpensThroughASymbolicLink) {
    // The target is itself a valid state file, so its contents give no ground for refusal and the
    // link alone must be what stops the tool.
    const auto target = dir_.path() / "elsewhere.state";
    writeFile(target, validState());
    std::filesystem::create_symlink(target, statePath());

    const ToolRun result = run({"inputs", "0xFFFF"});

    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("symbolic link"), std::string::npos) << result.err;
    EXPECT_EQ(readFile(target), validState());
}

TEST_F(SimToolTest, DanglingSymbolicLinkCreatesNothing) {
    const auto target = dir_.path() / "planted.state";
    std::filesystem::create_symlink(target, statePath());

    // An open that may create files and follows links would make the missing target here, which is
    // why the target's own path is checked afterwards.
    EXPECT_EQ(run({"reset"}).status, 1);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(SimToolTest, RefusesAnotherUsersFile) {
    if (!canGiveFilesAway()) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    // The contents are valid, so only the owner can be at fault. The test gets this far only with
    // the right to give files away, so the refusal cannot be left to the file's permissions.
    writeFile(statePath(), validState());
    giveToAnotherUser(statePath());

    const ToolRun result = run({"inputs", "0xFFFF"});

    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("belongs to another user"), std::string::npos) << result.err;
    EXPECT_EQ(readFile(statePath()), validState());
}

TEST_F(SimToolTest, RefusesADirectoryInItsPlace) {
    // Only the path is looked for in the message, so the wording of this refusal may change
    // freely.
    std::filesystem::create_directory(statePath());
    const ToolRun result = run({"show"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(statePath().string()), std::string::npos) << result.err;
}

// The tool's own standard output on a full device: its text is lost, so it fails and says so.
TEST_F(SimToolTest, OutputToAFullDeviceIsAFailure) {
    // /dev/full opens normally and fails each write with ENOSPC. Short text may sit in a buffer
    // until a flush, so the loss is noticed only if the tool flushes and checks before it exits.
    for (const char* args : {"show", "--help", "--version"}) {
        const ChildRun run =
            runChild("'" + std::string(ZELTIX_SIM_TOOL) + "' " + args + " >/dev/full",
                     dir_.path() / "stderr");
        EXPECT_EQ(run.status, 1) << args;
        EXPECT_EQ(run.err, "zeltix-sim: cannot write to standard output: No space left on device\n")
            << args;
    }
}

// Without ZELTIX_SIM_STATE or XDG_RUNTIME_DIR the state goes to a private directory under the
// temporary directory, which someone else may have planted first.
class DefaultStatePathTest : public ::testing::Test {
protected:
    // Each variable is saved before it is removed, so that the settings of whoever runs the tests
    // neither steer them nor get lost. TMPDIR then points into the test's own directory, which
    // keeps the real temporary directory out of it.
    void SetUp() override {
        for (const char* name : {"ZELTIX_SIM_STATE", "XDG_RUNTIME_DIR", "TMPDIR"}) {
            const char* value = std::getenv(name);
            // The value is copied at once because the pointer from getenv may not survive the
            // unset below. An empty optional means the variable was not set, which differs from
            // set but empty.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            testing::unsetEnv(name);
        }
        testing::setEnv("TMPDIR", dir_.path().string());
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            value ? testing::setEnv(name, *value) : testing::unsetEnv(name);
        }
    }
    // The name ends in the effective user id, so user 1000 gets zeltix-sim-1000. Tests use it to
    // plant something there before defaultStatePath() looks.
    std::filesystem::path userDir() const {
        return dir_.path() / ("zeltix-sim-" + std::to_string(::geteuid()));
    }

    TempDir dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DefaultStatePathTest, PrefersTheNamedFileThenTheRuntimeDirectory) {
    testing::setEnv("XDG_RUNTIME_DIR", "/run/user/4242");
    EXPECT_EQ(defaultStatePath(), "/run/user/4242/zeltix-sim.state");
    // XDG_RUNTIME_DIR is still set at this point, so the second answer shows which of the two
    // wins.
    testing::setEnv("ZELTIX_SIM_STATE", "/somewhere/board.state");
    EXPECT_EQ(defaultStatePath(), "/somewhere/board.state");
}

TEST_F(DefaultStatePathTest, MakesAPrivateDirectory) {
    EXPECT_EQ(defaultStatePath(), userDir() / "state");
    struct stat info {};
    // lstat does not follow links, so a link to a directory would fail the S_ISDIR check below.
    // The call comes after defaultStatePath(), which is what makes the directory.
    ASSERT_EQ(::lstat(userDir().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(DefaultStatePathTest, RefusesADirectoryOthersCanEnter) {
    // The mode is set by a separate chmod because the one a new directory gets depends on the
    // umask.
    std::filesystem::create_directory(userDir());
    ::chmod(userDir().c_str(), 0755);
    EXPECT_THROW(defaultStatePath(), StateFileError);
}

TEST_F(DefaultStatePathTest, RefusesASymbolicLinkForTheDirectory) {
    // The planted directory has the right owner and the mode 0700, so nothing but the link is left
    // to refuse.
    std::filesystem::create_directory(dir_.path() / "planted");
    ::chmod((dir_.path() / "planted").c_str(), 0700);
    std::filesystem::create_directory_symlink(dir_.path() / "planted", userDir());
    EXPECT_THROW(defaultStatePath(), StateFileError);
}

class UnusableTempDirTest : public DefaultStatePathTest,
                            public ::testing::WithParamInterface<UnusableTempDirCase> {};

TEST_P(UnusableTempDirTest, IsRefusedAsAnyUnsafePlace) {
    const auto tmpdir = GetParam().plant(dir_.path());
    testing::setEnv("TMPDIR", tmpdir.string());
    // A try block rather than EXPECT_THROW, because the message must be read too: it has to name
    // the directory at fault.
    try {
        defaultStatePath();
        ADD_FAILURE() << "a state path under " << tmpdir;
    } catch (const StateFileError& error) {
        EXPECT_NE(std::string(error.what()).find(tmpdir.string()), std::string::npos)
            << error.what();
    }
}

// The tool itself, in a process of its own: whatever it is asked, it says why and exits 1.
TEST_P(UnusableTempDirTest, TheToolExitsWithOneAndAMessage) {
    const auto tmpdir = GetParam().plant(dir_.path());
    for (const char* args : {"", "show", "boards 2"}) {
        const ChildRun run = runChild(onlyTempDir(tmpdir) + "'" + ZELTIX_SIM_TOOL + "' " + args,
                                      dir_.path() / "stderr");
        EXPECT_EQ(run.status, 1) << "zeltix-sim " << args << "\n" << run.err;
        EXPECT_EQ(run.out, "") << "zeltix-sim " << args;
        // rfind with position 0 can match only at the very start, so this asks whether the message
        // begins with the tool's name.
        EXPECT_EQ(run.err.rfind("zeltix-sim: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(tmpdir.string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("ZELTIX_SIM_STATE"), std::string::npos) << run.err;
    }
}

// Ctrl-C in the middle of a play, to the program itself: it ends at once, with the lines as
// it left them, and says so.
TEST_F(SimToolTest, CtrlCStopsAPlayAndLeavesTheLinesAsTheyWere) {
    const auto recording = dir_.path() / "long.csv";
    // The second step is due after 60 seconds, well past the 20 second deadline below, so a play
    // that ignores the signal cannot end by itself in time to pass.
    writeFile(recording, "time,IN_3\n0,1\n60,0\n");
    const auto errFile = dir_.path() / "stderr";
    // Makes the state file before the fork, so parent and child do not race to create it.
    ASSERT_EQ(run({"show"}).status, 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child ends in exec or _exit, never by returning, or it would run the rest of the tests
    // and remove the parent's temporary directory. The reopened stderr carries over into the tool.
    if (child == 0) {
        if (std::freopen(errFile.c_str(), "w", stderr) != nullptr) {
            ::execl(ZELTIX_SIM_TOOL, "zeltix-sim", "play", recording.c_str(),
                    static_cast<char*>(nullptr));
        }
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (stateNow().isoInputs != 0x0008 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // An EXPECT, not an ASSERT: even if the step never came, the child must still be signalled and
    // reaped below.
    EXPECT_EQ(stateNow().isoInputs, 0x0008) << "the first step was never driven";
    ::kill(child, SIGINT);
    int status = 0;
    pid_t ended = 0;
    // With WNOHANG, waitpid gives 0 while the child runs and its id once it has ended. The
    // deadline is shared with the wait above, so both together take about 20 seconds at most.
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "play went on after Ctrl-C";
    }
    // WIFEXITED tells an exit with status 1 from death by the signal itself, which would leave no
    // chance to print the message.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(readFile(errFile), "zeltix-sim: play was stopped after 1 of 2 steps, at 0 s of 60 "
                                 "s; the lines stay as they were then\n");
    // The recording's last row sets IN_3 to 0, so bit 3 still being high shows that stopping
    // neither ran that step nor cleared the lines.
    EXPECT_EQ(stateNow().isoInputs, 0x0008);
}

INSTANTIATE_TEST_SUITE_P(TempDirs, UnusableTempDirTest, ::testing::ValuesIn(UnusableTempDirCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvel::sim
