// zeltix-sim as the user meets it: commands, bad arguments, and state files it must refuse.
#include "sim_cli.h"
#include "state_file.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel::sim {
namespace {

using tarvel::testing::readFile;
using tarvel::testing::TempDir;
using tarvel::testing::writeFile;

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Each test gets its own state file, named as the tests' users name theirs.
class SimToolTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("ZELTIX_SIM_STATE", statePath().c_str(), 1); }
    void TearDown() override { ::unsetenv("ZELTIX_SIM_STATE"); }

    std::filesystem::path statePath() const { return dir_.path() / "board.state"; }

    static ToolRun run(const std::vector<std::string>& args) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = runSimTool(args, out, err);
        return {status, out.str(), err.str()};
    }

    SimState stateNow() const { return SharedState::openFile(statePath()).load(); }

    TempDir dir_;
};

TEST_F(SimToolTest, FreshStateIsOneBoardWithEveryLineLow) {
    const ToolRun show = run({});
    ASSERT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(stateNow(), SimState{});
    EXPECT_NE(show.out.find("Boards: 1\n"), std::string::npos);
    EXPECT_NE(show.out.find("Isolated inputs: 0x0000\n"), std::string::npos);

    struct stat info {};
    ASSERT_EQ(::stat(statePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

struct CommandCase {
    const char* name;
    std::vector<std::vector<std::string>> commands;
    SimState expected;
};

SimState withState(std::uint32_t boards, std::uint16_t inputs, std::uint8_t outside) {
    SimState state;
    state.boardCount = boards;
    state.isoInputs = inputs;
    state.lvttlOutside = outside;
    return state;
}

const CommandCase CommandCases[] = {
    {"BoardsZero", {{"boards", "0"}}, withState(0, 0, 0)},
    {"BoardsAllBitsSet", {{"boards", "4294967295"}}, withState(4294967295u, 0, 0)},
    {"BoardsHex", {{"boards", "0x2"}}, withState(2, 0, 0)},
    {"InputsWord", {{"inputs", "0xA5C3"}}, withState(1, 0xA5C3, 0)},
    {"InputsDecimalMax", {{"inputs", "65535"}}, withState(1, 0xFFFF, 0)},
    {"OneInputOnThenOff",
     {{"input", "15", "on"}, {"input", "1", "on"}, {"input", "15", "off"}},
     withState(1, 0x0002, 0)},
    // LVTTL lines 2 and 3 sit on bits 4 and 5.
    {"LvttlOutsideLevels", {{"lvttl", "0", "on"}, {"lvttl", "3", "on"}}, withState(1, 0, 0x21)},
    {"Reset", {{"boards", "3"}, {"inputs", "7"}, {"lvttl", "1", "on"}, {"reset"}}, SimState{}},
};

class SimToolCommandTest : public SimToolTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(SimToolCommandTest, SetsTheState) {
    for (const auto& command : GetParam().commands) {
        const ToolRun result = run(command);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(result.err.empty()) << result.err;
    }
    EXPECT_EQ(stateNow(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Commands, SimToolCommandTest, ::testing::ValuesIn(CommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimToolTest, ShowsEveryLineWithItsGroupAndLevel) {
    SharedState state = SharedState::openFile(statePath());
    state.updateLines([](SimState& lines) {
        lines.isoInputs = 0x8002;
        lines.lvttlOutside = 0x02; // LVTTL 1 high from outside
        lines.lvttlData = 0x11;    // LVTTL 0 and LVTTL 2 written high
        lines.lvttlDir = 0x02;     // group 1 output
    });
    const ToolRun show = run({"show"});
    ASSERT_EQ(show.status, 0) << show.err;
    for (const char* line :
         {"  IN 1: 1\n", "  IN 2: 0\n", "  IN 15: 1\n", "Isolated inputs: 0x8002\n",
          "LVTTL levels read: 0x12\n", "  LVTTL 0: 0 (group 0 input, outside 0, written 1)\n",
          "  LVTTL 1: 1 (group 0 input, outside 1, written 0)\n",
          "  LVTTL 2: 1 (group 1 output, outside 0, written 1)\n",
          "  LVTTL 3: 0 (group 1 output, outside 0, written 0)\n", "LVTTL data written: 0x11\n",
          "LVTTL direction written: 0x02\n"}) {
        EXPECT_NE(show.out.find(line), std::string::npos) << "missing: " << line << show.out;
    }
}

TEST_F(SimToolTest, HelpExplainsEveryCommand) {
    const ToolRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* command :
         {"show", "boards N", "inputs V", "input N on|off", "lvttl N on|off", "reset", "--help"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    }
    EXPECT_FALSE(std::filesystem::exists(statePath())) << "help must not touch the board";
}

struct BadArgumentsCase {
    const char* name;
    std::vector<std::string> args;
    const char* says; // part of the message on stderr
};

const BadArgumentsCase BadArgumentsCases[] = {
    {"UnknownCommand", {"frobnicate"}, "unknown command \"frobnicate\""},
    {"MissingNumber", {"boards"}, "usage: zeltix-sim boards N"},
    {"ExtraWord", {"show", "all"}, "usage: zeltix-sim show"},
    {"ExtraWordAfterLevel", {"input", "1", "on", "now"}, "usage: zeltix-sim input N on|off"},
    {"CountTooLarge", {"boards", "4294967296"}, "between 0 and 4294967295"},
    {"NegativeCount", {"boards", "-1"}, "must be a number"},
    {"HexWithoutDigits", {"boards", "0x"}, "must be a number"},
    {"TrailingGarbage", {"boards", "12abc"}, "must be a number"},
    {"Blank", {"boards", ""}, "must be a number"},
    {"InputsTooWide", {"inputs", "0x10000"}, "between 0 and 65535"},
    {"NoSuchInput", {"input", "16", "on"}, "between 0 and 15"},
    {"BadLevel", {"input", "1", "high"}, R"("on" or "off")"},
    {"NoSuchLvttlLine", {"lvttl", "4", "on"}, "between 0 and 3"},
};

class SimToolBadArgumentsTest : public SimToolTest,
                                public ::testing::WithParamInterface<BadArgumentsCase> {};

TEST_P(SimToolBadArgumentsTest, ExitsWithTwoAndChangesNothing) {
    ASSERT_EQ(run({"inputs", "0x1234"}).status, 0);
    const std::string before = readFile(statePath());

    const ToolRun result = run(GetParam().args);

    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(GetParam().says), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_EQ(readFile(statePath()), before);
}

INSTANTIATE_TEST_SUITE_P(Arguments, SimToolBadArgumentsTest, ::testing::ValuesIn(BadArgumentsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimToolTest, BadArgumentsDoNotCreateTheStateFile) {
    EXPECT_EQ(run({"boards", "many"}).status, 2);
    EXPECT_FALSE(std::filesystem::exists(statePath()));
}

std::string validState() {
    std::string bytes(StateFileSize, '\0');
    writeInitialState(reinterpret_cast<std::byte*>(bytes.data()));
    return bytes;
}

struct BadFileCase {
    const char* name;
    std::string contents;
    const char* says;
};

const BadFileCase BadFileCases[] = {
    {"Truncated", validState().substr(0, 16), "16 bytes long, not 32"},
    {"Empty", "", "0 bytes long, not 32"},
    {"TooLong", validState() + "x", "33 bytes long, not 32"},
    {"WrongMagic", std::string(StateFileSize, 'x'), "not a simulated board's state file"},
    {"UnknownVersion", validState().replace(8, 1, "\x02"), "unknown format version"},
    {"ReservedFieldSet", validState().replace(28, 1, "\x01"), "reserved fields"},
    {"UnknownLineBits", validState().replace(21, 1, "\x01"), "unknown bits"},
};

class SimToolBadFileTest : public SimToolTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(SimToolBadFileTest, RefusesAndLeavesTheFileAlone) {
    writeFile(statePath(), GetParam().contents);

    const ToolRun result = run({"inputs", "0xFFFF"});

    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(GetParam().says), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(statePath().string()), std::string::npos) << result.err;
    EXPECT_EQ(readFile(statePath()), GetParam().contents);
}

INSTANTIATE_TEST_SUITE_P(Files, SimToolBadFileTest, ::testing::ValuesIn(BadFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    writeFile(statePath(), validState());
    ASSERT_EQ(::chown(statePath().c_str(), 65534, 65534), 0);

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

// Without ZELTIX_SIM_STATE or XDG_RUNTIME_DIR the state goes to a private directory under the
// temporary directory, which someone else may have planted first.
class DefaultStatePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"ZELTIX_SIM_STATE", "XDG_RUNTIME_DIR", "TMPDIR"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("TMPDIR", dir_.path().c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        }
    }
    std::filesystem::path userDir() const {
        return dir_.path() / ("zeltix-sim-" + std::to_string(::geteuid()));
    }

    TempDir dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DefaultStatePathTest, PrefersTheNamedFileThenTheRuntimeDirectory) {
    ::setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
    EXPECT_EQ(defaultStatePath(), "/run/user/4242/zeltix-sim.state");
    ::setenv("ZELTIX_SIM_STATE", "/somewhere/board.state", 1);
    EXPECT_EQ(defaultStatePath(), "/somewhere/board.state");
}

TEST_F(DefaultStatePathTest, MakesAPrivateDirectory) {
    EXPECT_EQ(defaultStatePath(), userDir() / "state");
    struct stat info {};
    ASSERT_EQ(::lstat(userDir().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(DefaultStatePathTest, RefusesADirectoryOthersCanEnter) {
    std::filesystem::create_directory(userDir());
    ::chmod(userDir().c_str(), 0755);
    EXPECT_THROW(defaultStatePath(), StateFileError);
}

TEST_F(DefaultStatePathTest, RefusesASymbolicLinkForTheDirectory) {
    std::filesystem::create_directory(dir_.path() / "planted");
    ::chmod((dir_.path() / "planted").c_str(), 0700);
    std::filesystem::create_directory_symlink(dir_.path() / "planted", userDir());
    EXPECT_THROW(defaultStatePath(), StateFileError);
}

} // namespace
} // namespace tarvel::sim
