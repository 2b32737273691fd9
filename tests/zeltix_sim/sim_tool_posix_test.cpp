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

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvel::zeltix_sim {
namespace {

using tarvel::testing::canGiveFilesAway;
using tarvel::testing::ChildRun;
using tarvel::testing::giveToAnotherUser;
using tarvel::testing::onlyTempDir;
using tarvel::testing::readFile;
using tarvel::testing::runChild;
using tarvel::testing::shellQuoted;
using tarvel::testing::TempDir;
using tarvel::testing::UnusableTempDirCase;
using tarvel::testing::UnusableTempDirCases;
using tarvel::testing::validState;
using tarvel::testing::writeFile;

TEST_F(SimToolTest, NewStateFileIsPrivate) {
    ASSERT_EQ(run({}).status, 0);
    struct stat info {};
    ASSERT_EQ(::stat(statePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SimToolTest, NeverOpensThroughASymbolicLink) {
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

    EXPECT_EQ(run({"reset"}).status, 1);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(SimToolTest, RefusesAnotherUsersFile) {
    if (!canGiveFilesAway()) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    writeFile(statePath(), validState());
    giveToAnotherUser(statePath());

    const ToolRun result = run({"inputs", "0xFFFF"});

    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("belongs to another user"), std::string::npos) << result.err;
    EXPECT_EQ(readFile(statePath()), validState());
}

TEST_F(SimToolTest, RefusesADirectoryInItsPlace) {
    std::filesystem::create_directory(statePath());
    const ToolRun result = run({"show"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(statePath().string()), std::string::npos) << result.err;
}

// The tool's own standard output on a full device: its text is lost, so it fails and says so.
TEST_F(SimToolTest, OutputToAFullDeviceIsAFailure) {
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
    void SetUp() override {
        for (const char* name : {"ZELTIX_SIM_STATE", "XDG_RUNTIME_DIR", "TMPDIR"}) {
            const char* value = std::getenv(name);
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
    std::filesystem::path userDir() const {
        return dir_.path() / ("zeltix-sim-" + std::to_string(::geteuid()));
    }

    TempDir dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DefaultStatePathTest, PrefersTheNamedFileThenTheRuntimeDirectory) {
    testing::setEnv("XDG_RUNTIME_DIR", "/run/user/4242");
    EXPECT_EQ(stand_in::defaultStatePath(), "/run/user/4242/zeltix-sim.state");
    testing::setEnv("ZELTIX_SIM_STATE", "/somewhere/board.state");
    EXPECT_EQ(stand_in::defaultStatePath(), "/somewhere/board.state");
}

TEST_F(DefaultStatePathTest, MakesAPrivateDirectory) {
    EXPECT_EQ(stand_in::defaultStatePath(), userDir() / "state");
    struct stat info {};
    ASSERT_EQ(::lstat(userDir().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(DefaultStatePathTest, RefusesADirectoryOthersCanEnter) {
    std::filesystem::create_directory(userDir());
    ::chmod(userDir().c_str(), 0755);
    EXPECT_THROW(stand_in::defaultStatePath(), stand_in::StateFileError);
}

TEST_F(DefaultStatePathTest, RefusesASymbolicLinkForTheDirectory) {
    std::filesystem::create_directory(dir_.path() / "planted");
    ::chmod((dir_.path() / "planted").c_str(), 0700);
    std::filesystem::create_directory_symlink(dir_.path() / "planted", userDir());
    EXPECT_THROW(stand_in::defaultStatePath(), stand_in::StateFileError);
}

class UnusableTempDirTest : public DefaultStatePathTest,
                            public ::testing::WithParamInterface<UnusableTempDirCase> {};

TEST_P(UnusableTempDirTest, IsRefusedAsAnyUnsafePlace) {
    const auto tmpdir = GetParam().plant(dir_.path());
    testing::setEnv("TMPDIR", tmpdir.string());
    try {
        stand_in::defaultStatePath();
        ADD_FAILURE() << "a state path under " << tmpdir;
    } catch (const stand_in::StateFileError& error) {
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
        EXPECT_EQ(run.err.rfind("zeltix-sim: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(tmpdir.string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("ZELTIX_SIM_STATE"), std::string::npos) << run.err;
    }
}

// Ctrl-C in the middle of a play, to the program itself: it ends at once, with the lines as
// it left them, and says so.
TEST_F(SimToolTest, CtrlCStopsAPlayAndLeavesTheLinesAsTheyWere) {
    const auto recording = dir_.path() / "long.csv";
    writeFile(recording, "time,IN_3\n0,1\n60,0\n");
    const auto errFile = dir_.path() / "stderr";
    ASSERT_EQ(run({"show"}).status, 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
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
    EXPECT_EQ(stateNow().isoInputs, 0x0008) << "the first step was never driven";
    ::kill(child, SIGINT);
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "play went on after Ctrl-C";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(readFile(errFile), "zeltix-sim: play was stopped after 1 of 2 steps, at 0 s of 60 "
                                 "s; the lines stay as they were then\n");
    EXPECT_EQ(stateNow().isoInputs, 0x0008);
}

INSTANTIATE_TEST_SUITE_P(TempDirs, UnusableTempDirTest, ::testing::ValuesIn(UnusableTempDirCases),
                         [](const auto& info) { return std::string(info.param.name); });

// zeltix-sim run as a program of its own on this test's state file, bounded so that a tool that
// waits for ever fails here rather than hangs.
ChildRun runTool(const std::filesystem::path& state, const std::string& prefix,
                 const std::string& args, const std::filesystem::path& errFile) {
    return runChild("ZELTIX_SIM_STATE=" + shellQuoted(state.string()) + " timeout 30 " + prefix +
                        shellQuoted(ZELTIX_SIM_TOOL) + " " + args,
                    errFile);
}

// Another program holds the file's lock, as a zeltix-sim stopped with Ctrl-Z does: the tool
// gives up after its wait, saying why and what to do, and changes nothing.
TEST_F(SimToolTest, AHeldLockEndsTheCommandWithAMessage) {
    writeFile(statePath(), validState());
    const int held = ::open(statePath().c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const ChildRun run = runTool(statePath(), "", "input 3 on", dir_.path() / "stderr");
    ::close(held);

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "zeltix-sim: the simulated board's state file \"" + statePath().string() +
                           "\" is held by another program; most often that is a zeltix-sim "
                           "stopped with Ctrl-Z: resume it with fg, or end it\n");
    EXPECT_EQ(readFile(statePath()), validState());
}

// A system call on the state file made to fail, as a network share or a failing disk makes it.
// One that may pass is tried again; one that lasts ends the command, naming the cause.
struct FailingCallCase {
    const char* name;
    const char* injection; // strace's -e inject=...
    int status;
    const char* says; // in what zeltix-sim says; empty for nothing at all
};

void PrintTo(const FailingCallCase& c, std::ostream* out) {
    *out << c.name;
}

const FailingCallCase FailingCallCases[] = {
    {"ReadFailsOnceWithEIO", "pread64:error=EIO:when=1", 0, ""},
    {"ReadFailsOnceWithEAGAIN", "pread64:error=EAGAIN:when=1", 0, ""},
    {"ReadFailsOnceWithESTALE", "pread64:error=ESTALE:when=1", 0, ""},
    {"ReadInterrupted", "pread64:error=EINTR:when=1", 0, ""},
    {"WriteFailsOnceWithEIO", "pwrite64:error=EIO:when=1", 0, ""},
    {"ReadKeepsFailingWithEIO", "pread64:error=EIO:when=1+", 1,
     "cannot read the simulated board's state file \"STATE\": Input/output error; remove it "
     "(rm \"STATE\") to start the board afresh"},
    {"WriteFindsTheDiskFull", "pwrite64:error=ENOSPC:when=1+", 1,
     "cannot write the simulated board's state file \"STATE\": No space left on device"},
};

class FailingCallTest : public SimToolTest, public ::testing::WithParamInterface<FailingCallCase> {
protected:
    static bool straceWorks() {
        return std::system("strace -o /dev/null true >/dev/null 2>&1") == 0;
    }
};

TEST_P(FailingCallTest, PassingFailuresAreTriedAgainAndLastingOnesNamed) {
    if (!straceWorks()) {
        GTEST_SKIP() << "strace cannot trace a child here";
    }
    writeFile(statePath(), validState());
    // -P: only the calls on the state file count and fail. LeakSanitizer, in a sanitized
    // build, cannot run under ptrace.
    const ChildRun run =
        runTool(statePath(),
                "env ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                "strace -f -o /dev/null -P " +
                    shellQuoted(statePath().string()) +
                    " -e trace=pread64,pwrite64 -e inject=" + GetParam().injection + " ",
                "input 3 on", dir_.path() / "stderr");

    EXPECT_EQ(run.status, GetParam().status) << run.err;
    std::string says = GetParam().says;
    for (std::size_t at = says.find("STATE"); at != std::string::npos; at = says.find("STATE")) {
        says.replace(at, 5, statePath().string());
    }
    if (says.empty()) {
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(stateNow().isoInputs, 1u << 3);
    } else {
        EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, FailingCallTest, ::testing::ValuesIn(FailingCallCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvel::zeltix_sim
