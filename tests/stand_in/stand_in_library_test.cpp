// The stand-in ZELTIX library in a process of its own, as the panel loads it: what it answers
// on a fresh or shared state, and how it copes with a state file it must not trust.
#include "state_file.h"

#include "another_users_file.h"
#include "child_process.h"
#include "temp_dir.h"
#include "unusable_temp_dirs.h"
#include "valid_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel::stand_in {
namespace {

using tarvel::testing::canGiveFilesAway;
using tarvel::testing::ChildRun;
using tarvel::testing::foreignFile;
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
    StateFile state = StateFile::openFile(statePath());
    state.storeBoardCount(3);
    state.updateLines([](BoardState& lines) { lines.isoInputs = 0xBEEF; });

    EXPECT_EQ(probe().out, "cards=3 inputs=0xBEEF lvttl=0x11\n");
    const BoardState after = state.load();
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
     "20 bytes long, not 152"},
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
         giveToAnotherUser(state);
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
    if (std::string(GetParam().name) == "AnotherUsersFile" && !canGiveFilesAway()) {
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

// What a trace's name may turn out to be, in a shared folder or by mistake. None of them is
// written or waited for: the program is told why and runs on untraced.
struct UnwritableTraceCase {
    const char* name;
    // Plants what the trace's name then names; gives the file whose contents must stay.
    std::function<std::filesystem::path(const std::filesystem::path& trace)> plant;
    const char* says;
};

const UnwritableTraceCase UnwritableTraceCases[] = {
    {"SymbolicLink",
     [](const auto& trace) {
         auto target = trace.parent_path() / "precious";
         writeFile(target, "keep\n");
         std::filesystem::create_symlink(target, trace);
         return target;
     },
     "it is a symbolic link"},
    // Opening a FIFO for writing waits for a reader, for ever if none comes.
    {"FifoWithoutAReader",
     [](const auto& trace) {
         if (::mkfifo(trace.c_str(), 0600) != 0) {
             ADD_FAILURE() << "mkfifo failed";
         }
         return std::filesystem::path();
     },
     "it is not a regular file"},
    {"Directory",
     [](const auto& trace) {
         std::filesystem::create_directory(trace);
         return std::filesystem::path();
     },
     "it is not a regular file"},
    {"AnotherUsersWorldWritableFile",
     [](const auto& trace) {
         writeFile(trace, "theirs\n");
         giveToAnotherUser(trace);
         if (::chmod(trace.c_str(), 0666) != 0) {
             ADD_FAILURE() << "cannot let everyone write the trace";
         }
         return trace;
     },
     "it belongs to another user"},
};

void PrintTo(const UnwritableTraceCase& c, std::ostream* out) {
    *out << c.name;
}

class UnwritableTraceTest : public StandInLibraryTest,
                            public ::testing::WithParamInterface<UnwritableTraceCase> {};

TEST_P(UnwritableTraceTest, RunsUntracedAndSaysWhy) {
    if (std::string(GetParam().name) == "AnotherUsersWorldWritableFile" && !canGiveFilesAway()) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const auto trace = dir_.path() / "calls.trace";
    const auto kept = GetParam().plant(trace);
    const std::string before = kept.empty() ? std::string() : readFile(kept);

    // Bounded, so that a program that waits on the trace fails here rather than hangs.
    const ChildRun run = probeIn("ZELTIX_SIM_STATE='" + statePath().string() +
                                 "' ZELTIX_SIM_TRACE='" + trace.string() + "' timeout 20 ");

    EXPECT_EQ(run.out, PrivateBoard);
    EXPECT_EQ(run.err, "ZELTIX (simulated): cannot write the trace \"" + trace.string() +
                           "\": " + GetParam().says + "; calls go untraced\n");
    if (!kept.empty()) {
        EXPECT_EQ(readFile(kept), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Traces, UnwritableTraceTest, ::testing::ValuesIn(UnwritableTraceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO that someone reads is still no file to trace into: nothing reaches the reader.
TEST_F(StandInLibraryTest, TraceNeverWritesIntoAFifoThatHasAReader) {
    const auto trace = dir_.path() / "calls.trace";
    ASSERT_EQ(::mkfifo(trace.c_str(), 0600), 0);
    const int reader = ::open(trace.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    const ChildRun run = probeIn("ZELTIX_SIM_STATE='" + statePath().string() +
                                 "' ZELTIX_SIM_TRACE='" + trace.string() + "' timeout 20 ");

    EXPECT_EQ(run.out, PrivateBoard);
    EXPECT_NE(run.err.find("it is not a regular file"), std::string::npos) << run.err;
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0) << "the trace was written into the FIFO";
    ::close(reader);
}

// Someone changes the state file while the probe, as the panel, has it open, between its
// first call and the rest. The command runs in a shell with STATE and OTHER set to the state
// file's name and to another file's beside it, and zeltix-sim on the PATH.
struct ChangedWhileInUseCase {
    const char* name;
    const char* command;
};

void PrintTo(const ChangedWhileInUseCase& c, std::ostream* out) {
    *out << c.name;
}

class ChangedWhileInUseTest : public StandInLibraryTest,
                              public ::testing::WithParamInterface<ChangedWhileInUseCase> {
protected:
    ChildRun probeAndChange() {
        StateFile::openFile(statePath()).storeBoardCount(2);
        writeFile(foreign(), foreignFile());
        const std::string tools = std::filesystem::path(ZELTIX_SIM_TOOL).parent_path().string();
        const std::string command = std::string("PATH='") + tools + "':$PATH STATE='" +
                                    statePath().string() + "' OTHER='" + other().string() +
                                    "' FOREIGN='" + foreign().string() + "'; " + GetParam().command;
        return probe("--then " + shellQuoted(command));
    }
    std::filesystem::path other() const { return dir_.path() / "other.state"; }
    std::filesystem::path foreign() const { return dir_.path() / "foreign"; }
};

// A file that the state file's name comes to name, or that its contents come to be, which is no
// state file: the probe goes on with a private board, says why once, and never writes into it.
class RefusedWhileInUseTest : public ChangedWhileInUseTest {};

TEST_P(RefusedWhileInUseTest, GivesAPrivateBoardAndLeavesTheFileAlone) {
    const ChildRun run = probeAndChange();
    // The count was read before the change; the rest comes from the private board.
    EXPECT_EQ(run.out, "cards=2 inputs=0x0000 lvttl=0x11\n");
    EXPECT_NE(
        run.err.find("refusing the simulated board's state file \"" + statePath().string() + "\""),
        std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("using a private simulated board"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    const std::string now = readFile(statePath());
    EXPECT_TRUE(now.size() == 20 || now == foreignFile()) << "the refused file was written into";
}

const ChangedWhileInUseCase RefusedWhileInUseCases[] = {
    // Cut to nothing, it would be a board not yet made.
    {"CutShort", R"(truncate -s 20 "$STATE")"},
    {"ForeignFileCopiedOver", R"(cp "$FOREIGN" "$STATE")"},
    {"ForeignFileMovedOver", R"(mv "$FOREIGN" "$STATE")"},
};

INSTANTIATE_TEST_SUITE_P(Changes, RefusedWhileInUseTest,
                         ::testing::ValuesIn(RefusedWhileInUseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The state file's name comes to name another state file: the probe follows it, reading the
// new file's inputs and writing into it, without a word.
class FollowedWhileInUseTest : public ChangedWhileInUseTest {};

TEST_P(FollowedWhileInUseTest, ReadsAndWritesTheFileTheNameNowNames) {
    const ChildRun run = probeAndChange();
    EXPECT_EQ(run.out, "cards=2 inputs=0x8001 lvttl=0x11\n");
    EXPECT_EQ(run.err, "");
    const BoardState now = StateFile::openFile(statePath()).load();
    EXPECT_EQ(now.isoInputs, 0x8001);
    EXPECT_EQ(now.lvttlData, 0x11);
    EXPECT_EQ(now.lvttlDir, 0x03);
}

const ChangedWhileInUseCase FollowedWhileInUseCases[] = {
    {"RemovedAndMadeAgain", R"(rm "$STATE" && zeltix-sim inputs 0x8001)"},
    {"AnotherMovedOver",
     R"(ZELTIX_SIM_STATE="$OTHER" zeltix-sim inputs 0x8001 && mv "$OTHER" "$STATE")"},
};

INSTANTIATE_TEST_SUITE_P(Changes, FollowedWhileInUseTest,
                         ::testing::ValuesIn(FollowedWhileInUseCases),
                         [](const auto& info) { return std::string(info.param.name); });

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

// A trace named so that it is the state file itself, whose lines would spoil the board: refused,
// and the board left whole.
struct TraceIntoTheStateCase {
    const char* name;
    // Gives the trace's name for the state file at state.
    std::function<std::filesystem::path(const std::filesystem::path& state)> name_trace;
};

const TraceIntoTheStateCase TraceIntoTheStateCases[] = {
    {"SameName",
     [](const auto& state) {
         return state;
     }},
    {"RelativeName",
     [](const auto& state) {
         return state.parent_path() / "." / state.filename();
     }},
    {"HardLink",
     [](const auto& state) {
         auto link = state.parent_path() / "calls.trace";
         std::filesystem::create_hard_link(state, link);
         return link;
     }},
};

void PrintTo(const TraceIntoTheStateCase& c, std::ostream* out) {
    *out << c.name;
}

class TraceIntoTheStateTest : public StandInLibraryTest,
                              public ::testing::WithParamInterface<TraceIntoTheStateCase> {};

TEST_P(TraceIntoTheStateTest, RefusesTheTraceAndKeepsTheBoard) {
    StateFile::openFile(statePath()).storeBoardCount(2);
    const auto trace = GetParam().name_trace(statePath());

    const ChildRun run = probeIn("ZELTIX_SIM_STATE='" + statePath().string() +
                                 "' ZELTIX_SIM_TRACE='" + trace.string() + "' ");

    EXPECT_EQ(run.out, "cards=2 inputs=0x0000 lvttl=0x11\n");
    EXPECT_EQ(run.err, "ZELTIX (simulated): cannot write the trace \"" + trace.string() +
                           "\": it is the simulated board's state file; calls go untraced\n");
    EXPECT_EQ(StateFile::openFile(statePath()).load().lvttlData, 0x11);
}

INSTANTIATE_TEST_SUITE_P(Traces, TraceIntoTheStateTest, ::testing::ValuesIn(TraceIntoTheStateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A program on the stand-in whose state file is held, refused or healed between its calls.
class SharedBoardTest : public StandInLibraryTest {
protected:
    // Runs the board client's steps in a shell with STATE naming the state file, and HOLD and
    // FREE naming scripts that take its lock in another process and give it back.
    ChildRun client(const std::string& steps) const {
        const std::string ready = shellQuoted((dir_.path() / "held").string());
        const std::string holder = shellQuoted((dir_.path() / "holder.pid").string());
        // The holder, flock, keeps the lock to itself (-o) while its command runs; both are
        // ended by FREE.
        writeFile(dir_.path() / "hold", "flock -o \"$STATE\" -c 'echo $$ > " + ready +
                                            "; exec sleep 60' >/dev/null 2>&1 & echo $! > " +
                                            holder + "\nfor i in $(seq 1000); do [ -s " + ready +
                                            " ] && break; sleep 0.01; done\n[ -s " + ready +
                                            " ]\n");
        writeFile(dir_.path() / "free", "kill $(cat " + holder + ") $(cat " + ready +
                                            ") && flock -w 10 \"$STATE\" true\n");
        const std::string environment = "STATE=" + shellQuoted(statePath().string()) +
                                        " ZELTIX_SIM_STATE=" + shellQuoted(statePath().string()) +
                                        " HOLD=" + shellQuoted((dir_.path() / "hold").string()) +
                                        " FREE=" + shellQuoted((dir_.path() / "free").string()) +
                                        " ";
        return runChild(environment + "timeout 30 '" + BOARD_CLIENT + "' " + steps,
                        dir_.path() / "stderr");
    }

    std::string quotedState() const { return "\"" + statePath().string() + "\""; }
};

// While another program holds the lock, each call answers from the state last read and a write
// is lost, without waiting on: the stand-in says so once, and again once the file is free.
TEST_F(SharedBoardTest, AHeldLockIsWaitedForBrieflyAndSaidOnce) {
    StateFile::openFile(statePath()).updateLines([](BoardState& lines) {
        lines.isoInputs = 0x8001;
        lines.lvttlDir = 0x03;
    });

    const ChildRun run =
        client(R"(inputs run 'sh "$HOLD"' inputs write 0x11 inputs run 'sh "$FREE"' inputs)");

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "inputs=0x8001 status=0\n"
                       "inputs=0x8001 status=1\n"
                       "write status=1\n"
                       "inputs=0x8001 status=1\n"
                       "inputs=0x8001 status=0\n");
    EXPECT_EQ(run.err, "ZELTIX (simulated): the simulated board's state file " + quotedState() +
                           " is held by another program; most often that is a zeltix-sim "
                           "stopped with Ctrl-Z: resume it with fg, or end it; answering from "
                           "the state last read\n"
                           "ZELTIX (simulated): the simulated board's state file " +
                           quotedState() + " is free again\n");
    EXPECT_EQ(StateFile::openFile(statePath()).load().lvttlData, 0x00) << "the write got through";
}

// A program gone private looks at the path again and rejoins a valid file there, saying so.
TEST_F(SharedBoardTest, APrivateBoardRejoinsAValidFile) {
    StateFile::openFile(statePath()).updateLines([](BoardState& lines) {
        lines.isoInputs = 0x8001;
    });
    const auto valid = dir_.path() / "valid.state";
    StateFile::openFile(valid).updateLines([](BoardState& lines) { lines.isoInputs = 0x0002; });
    writeFile(dir_.path() / "foreign", foreignFile());

    const ChildRun run =
        client("inputs run 'cp " + (dir_.path() / "foreign").string() +
               " \"$STATE\"' inputs run 'cp " + valid.string() + " \"$STATE\"' rejoin");

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "inputs=0x8001 status=0\n"
                       "inputs=0x0000 status=2\n"
                       "inputs=0x0002 status=0\n");
    EXPECT_EQ(run.err, "ZELTIX (simulated): refusing the simulated board's state file " +
                           quotedState() + ": it is 4096 bytes long, not 152; remove it (rm " +
                           quotedState() +
                           ") to start the board afresh; using a private simulated board\n"
                           "ZELTIX (simulated): using the simulated board's state file " +
                           quotedState() + " again\n");
}

} // namespace
} // namespace tarvel::stand_in
