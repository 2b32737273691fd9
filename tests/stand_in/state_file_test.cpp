// The shared state while two processes use it at once: no read ever sees half of a write.
#include "state_file.h"

#include "state_file_handle.h"
#include "temp_dir.h"
#include "valid_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <utility>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tarvel::stand_in {
namespace {

using tarvel::testing::foreignFile;
using tarvel::testing::readFile;
using tarvel::testing::TempDir;
using tarvel::testing::validState;
using tarvel::testing::writeFile;

// Two states that differ in every bit of every line register, so any mix of them shows.
BoardState allLow() {
    BoardState state;
    state.boardCount = 0;
    return state;
}
BoardState allHigh() {
    BoardState state;
    state.boardCount = MaxSimulatedBoards;
    state.isoInputs = 0xFFFF;
    state.lvttlOutside = 0xFF;
    state.lvttlData = 0xFF;
    state.lvttlDir = 0xFF;
    return state;
}

bool linesEqual(const BoardState& a, const BoardState& b) {
    return packLines(a) == packLines(b);
}

// The writer works through an open file of its own, as zeltix-sim does from its own process.
TEST(StateFileSharedTest, ReadsNeverSeeATornWrite) {
    TempDir dir;
    const auto path = dir.path() / "board.state";
    StateFile reader = StateFile::openFile(path);
    reader.storeBoardCount(allLow().boardCount);

    // The writer starts only once the reader reads, so that on a busy machine the two still
    // overlap rather than the writer finishing first.
    std::atomic<bool> reading{false};
    std::atomic<bool> done{false};
    std::thread writer([&] {
        StateFile state = StateFile::openFile(path);
        while (!reading) {
            std::this_thread::yield();
        }
        for (int i = 0; i < 2000; ++i) {
            const BoardState next = (i % 2 == 0) ? allHigh() : allLow();
            state.updateLines([&](BoardState& lines) { unpackLines(packLines(next), lines); });
            state.storeBoardCount(next.boardCount);
        }
        done = true;
    });

    // The line registers move as one word and the board count as another: each must be
    // wholly one state or the other.
    long reads = 0;
    long torn = 0;
    do {
        const BoardState seen = reader.load();
        reading = true;
        ++reads;
        if (!linesEqual(seen, allLow()) && !linesEqual(seen, allHigh())) {
            ++torn;
        }
        if (seen.boardCount != 0 && seen.boardCount != MaxSimulatedBoards) {
            ++torn;
        }
    } while (!done);
    writer.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

#if !defined(_WIN32)
TEST(StateFileSharedTest, UpdatesFromTwoProcessesAtOnceAreNeverLost) {
    TempDir dir;
    const auto path = dir.path() / "board.state";
    StateFile state = StateFile::openFile(path);
    // Each side flips bits of its own register only; a lost update would leave a count short.
    constexpr int Flips = 100000;
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    const auto flip = [](StateFile& shared, bool inputs) {
        for (int i = 0; i < Flips; ++i) {
            shared.updateLines([&](BoardState& lines) {
                if (inputs) {
                    lines.isoInputs = static_cast<std::uint16_t>(lines.isoInputs + 1);
                } else {
                    lines.lvttlData = static_cast<std::uint8_t>(lines.lvttlData + 1);
                }
            });
        }
    };
    if (other == 0) {
        StateFile own = StateFile::openFile(path);
        flip(own, true);
        ::_exit(0);
    }
    flip(state, false);
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    const BoardState after = state.load();
    EXPECT_EQ(after.isoInputs, static_cast<std::uint16_t>(Flips));
    EXPECT_EQ(after.lvttlData, static_cast<std::uint8_t>(Flips));
}

#endif

// What someone else may do to the file while a state has it open. Every use of the state then
// refuses the file, saying why, and none of them writes into it: not a read, which could
// otherwise fault on a file cut short, and not a write, which would spoil a file of
// something else.
struct ChangedUnderCase {
    const char* name;
    // Changes the file at path; gives the file whose contents must then stay as they are.
    std::function<std::filesystem::path(const std::filesystem::path& path)> change;
    const char* says;
};

void overwrite(const std::filesystem::path& path, std::size_t at, const std::string& bytes) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(at));
    file << bytes;
}

const ChangedUnderCase ChangedUnderCases[] = {
    {"CutToHalf",
     [](const auto& path) {
         std::filesystem::resize_file(path, 16);
         return path;
     },
     "16 bytes long, not 152"},
    {"Lengthened",
     [](const auto& path) {
         std::filesystem::resize_file(path, 33);
         return path;
     },
     "33 bytes long, not 152"},
    // As cp does it: the same file, cut short and written anew.
    {"ForeignFileCopiedOver",
     [](const auto& path) {
         writeFile(path, foreignFile());
         return path;
     },
     "4096 bytes long, not 152"},
    {"GarbageWrittenOver",
     [](const auto& path) {
         overwrite(path, 0, std::string(StateFileSize, '\xFF'));
         return path;
     },
     "not a simulated board's state file"},
    {"UnknownVersionWrittenIn",
     [](const auto& path) {
         overwrite(path, 8, "\x03");
         return path;
     },
     "unknown format version"},
    {"UnknownLineBitsWrittenIn",
     [](const auto& path) {
         overwrite(path, 29, "\x01");
         return path;
     },
     "unknown bits"},
#if !defined(_WIN32)
    // Windows refuses to remove or replace a file that a process holds open as the state does.
    {"ReplacedByAForeignFile",
     [](const auto& path) {
         const auto foreign = path.parent_path() / "foreign";
         writeFile(foreign, foreignFile());
         std::filesystem::rename(foreign, path);
         return path;
     },
     "4096 bytes long, not 152"},
    {"ReplacedByASymbolicLink",
     [](const auto& path) {
         auto target = path.parent_path() / "target.state";
         writeFile(target, validState());
         std::filesystem::remove(path);
         std::filesystem::create_symlink(target, path);
         return target;
     },
     "symbolic link"},
#endif
};

void PrintTo(const ChangedUnderCase& c, std::ostream* out) {
    *out << c.name;
}

class StateFileTest : public ::testing::Test {
protected:
    std::filesystem::path statePath() const { return dir_.path() / "board.state"; }
    TempDir dir_;
};

class ChangedUnderTest : public StateFileTest,
                         public ::testing::WithParamInterface<ChangedUnderCase> {};

TEST_P(ChangedUnderTest, EveryUseRefusesTheFileAndNoneWritesIntoIt) {
    // What is still wrong when a use has waited is the verdict; a short wait will do here.
    StateFile state = StateFile::openFile(statePath(), std::chrono::milliseconds{20});
    const auto kept = GetParam().change(statePath());
    const std::string before = readFile(kept);

    const std::pair<const char*, std::function<void()>> uses[] = {
        {"load",
         [&] {
             state.load();
         }},
        {"updateLines",
         [&] {
             state.updateLines([](BoardState& lines) { lines.isoInputs = 1; });
         }},
        {"storeBoardCount",
         [&] {
             state.storeBoardCount(3);
         }},
        {"reset",
         [&] {
             state.reset();
         }},
    };
    for (const auto& [name, use] : uses) {
        try {
            use();
            ADD_FAILURE() << name << " used the changed file";
        } catch (const StateFileError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(statePath().string()), std::string::npos) << message;
            EXPECT_NE(message.find(GetParam().says), std::string::npos) << name << ": " << message;
        }
    }
    EXPECT_TRUE(readFile(kept) == before) << "the refused file was written into";
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedUnderTest, ::testing::ValuesIn(ChangedUnderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty file of this user's, as flock leaves when asked to lock a missing file, is a board
// not yet made: the first use gives it the initial state, then uses it.
TEST_F(StateFileTest, AnEmptyFileIsABoardNotYetMade) {
    writeFile(statePath(), "");
    StateFile state = StateFile::openFile(statePath());
    EXPECT_EQ(readFile(statePath()), validState());
    state.storeBoardCount(2);
    std::filesystem::resize_file(statePath(), 0);

    EXPECT_EQ(state.load(), BoardState{});
    state.updateLines([](BoardState& lines) { lines.isoInputs = 0x0004; });
    EXPECT_EQ(StateFile::openFile(statePath()).load().isoInputs, 0x0004);
}

// Another program writes the file anew, again and again, as cp does: cut short, then written
// whole. A use that comes between the two waits for the write to end, and is never refused.
TEST_F(StateFileTest, AFileBeingWrittenAnewIsWaitedFor) {
    StateFile state = StateFile::openFile(statePath(), DriverCallWait);
    std::atomic<bool> done{false};
    std::thread copier([&] {
        const std::string valid = validState();
        while (!done) {
            std::ofstream(statePath(), std::ios::binary | std::ios::trunc) << valid;
        }
    });
    int refused = 0;
    std::string said;
    for (int i = 0; i < 2000; ++i) {
        try {
            state.load();
        } catch (const StateFileError& error) {
            ++refused;
            said = error.what();
        }
    }
    done = true;
    copier.join();
    EXPECT_EQ(refused, 0) << said;
}

// The state file as a failing disk or a busy folder shows it: reads that fail, as many as
// asked, with a failure that may pass, and a path that seems to name another file each time it
// is checked, as many times as asked, as if it were removed again and again.
struct Faults {
    int failedReads = 0; // -1: every read fails
    int replacements = 0;
};

class FaultyFile : public StateFileHandle {
public:
    FaultyFile(std::unique_ptr<StateFileHandle> file, std::shared_ptr<Faults> faults)
        : file_(std::move(file))
        , faults_(std::move(faults)) {}
    bool lock(std::chrono::steady_clock::time_point deadline) override {
        return file_->lock(deadline);
    }
    void unlock() override { file_->unlock(); }
    bool isNamedBy(const std::filesystem::path& path) const override {
        if (faults_->replacements > 0) {
            --faults_->replacements;
            return false;
        }
        return file_->isNamedBy(path);
    }
    std::uint64_t size() const override { return file_->size(); }
    std::size_t read(std::byte* bytes, std::size_t count) const override {
        if (faults_->failedReads != 0) {
            faults_->failedReads -= faults_->failedReads > 0 ? 1 : 0;
            throw StateFilePassingError("cannot read it: Input/output error");
        }
        return file_->read(bytes, count);
    }
    void write(std::size_t at, const std::byte* bytes, std::size_t count) override {
        file_->write(at, bytes, count);
    }

private:
    std::unique_ptr<StateFileHandle> file_;
    std::shared_ptr<Faults> faults_;
};

struct FaultCase {
    const char* name;
    Faults faults;
    const char* says; // the verdict; empty when the use goes through
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

const FaultCase FaultCases[] = {
    {"ReadFailsThreeTimes", {3, 0}, ""},
    {"ReadKeepsFailing", {-1, 0}, "cannot read it: Input/output error"},
    {"RemovedTenTimesInARow", {0, 10}, ""},
};

class FaultTest : public StateFileTest, public ::testing::WithParamInterface<FaultCase> {};

// A failure that may pass is tried again within the wait, and a file replaced again and again
// is followed; only what lasts the whole wait is the verdict, in the system's own words.
TEST_P(FaultTest, OnlyWhatLastsTheWholeWaitIsAVerdict) {
    StateFile::openFile(statePath()).storeBoardCount(2);
    auto faults = std::make_shared<Faults>(GetParam().faults);
    StateFile state = StateFile::attach(
        statePath(), std::chrono::milliseconds{50}, [&](const std::filesystem::path& path) {
            return std::make_unique<FaultyFile>(StateFileHandle::open(path), faults);
        });
    try {
        EXPECT_EQ(state.load().boardCount, 2u);
        EXPECT_STREQ(GetParam().says, "");
    } catch (const StateFilePassingError&) {
        ADD_FAILURE() << "the verdict was left to pass";
    } catch (const StateFileError& error) {
        EXPECT_STREQ(error.what(), GetParam().says);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, ::testing::ValuesIn(FaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

#if defined(_WIN32)
// Windows itself refuses to remove the file or move another over it while a state holds it
// open, since it is opened without FILE_SHARE_DELETE: the state goes on with its own file.
TEST(StateFileSharedTest, WindowsRefusesToRemoveOrReplaceTheOpenFile) {
    TempDir dir;
    const auto path = dir.path() / "board.state";
    StateFile state = StateFile::openFile(path);
    state.storeBoardCount(2);
    const auto other = dir.path() / "other.state";
    writeFile(other, validState());

    std::error_code removed;
    std::filesystem::remove(path, removed);
    EXPECT_TRUE(removed) << "the open state file was removed";
    std::error_code replaced;
    std::filesystem::rename(other, path, replaced);
    EXPECT_TRUE(replaced) << "another file was moved over the open state file";
    EXPECT_EQ(state.load().boardCount, 2u);
}

#else
// The path comes to name another state file, made by the tool or moved into place: the state
// follows it, reading what it holds and writing into it.
struct ReplacedCase {
    const char* name;
    // Puts another state file, whose inputs read 0x8001, where path was.
    std::function<void(const std::filesystem::path& path)> replace;
};

const ReplacedCase ReplacedCases[] = {
    {"RemovedAndMadeAgain",
     [](const auto& path) {
         std::filesystem::remove(path);
         StateFile::openFile(path).updateLines([](BoardState& lines) { lines.isoInputs = 0x8001; });
     }},
    {"AnotherMovedOver",
     [](const auto& path) {
         const auto other = path.parent_path() / "other.state";
         StateFile::openFile(other).updateLines(
             [](BoardState& lines) { lines.isoInputs = 0x8001; });
         std::filesystem::rename(other, path);
     }},
};

void PrintTo(const ReplacedCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplacedTest : public StateFileTest, public ::testing::WithParamInterface<ReplacedCase> {};

TEST_P(ReplacedTest, FollowsTheFileThePathNowNames) {
    StateFile state = StateFile::openFile(statePath());
    state.storeBoardCount(2);
    GetParam().replace(statePath());

    EXPECT_EQ(state.load().isoInputs, 0x8001);
    state.updateLines([](BoardState& lines) { lines.lvttlData = 0x11; });
    const BoardState now = StateFile::openFile(statePath()).load();
    EXPECT_EQ(now.isoInputs, 0x8001);
    EXPECT_EQ(now.lvttlData, 0x11);
    EXPECT_EQ(now.boardCount, 1u) << "the new file's own count";
}

INSTANTIATE_TEST_SUITE_P(Replacements, ReplacedTest, ::testing::ValuesIn(ReplacedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A process forked after it opened the file, as Python's multiprocessing forks, never shares
// its lock with its parent: while the child is inside a use, the parent's use waits for it.
TEST_F(StateFileTest, AForkedChildHoldsALockOfItsOwn) {
    StateFile state = StateFile::openFile(statePath());
    int inside[2];
    int leave[2];
    ASSERT_EQ(::pipe(inside), 0);
    ASSERT_EQ(::pipe(leave), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        state.updateLines([&](BoardState& lines) {
            char byte = 'i';
            // The child has no test to fail: a pipe that fails shows in the parent.
            if (::write(inside[1], &byte, 1) == 1 && ::read(leave[0], &byte, 1) == 1) {
                lines.isoInputs = 1; // once the parent has tried
            }
        });
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(inside[0], &byte, 1), 1);

    state.waitAtMost(std::chrono::milliseconds{50});
    EXPECT_THROW(state.updateLines([](BoardState& lines) { lines.lvttlData = 1; }), StateFileHeld);
    ASSERT_EQ(::write(leave[1], "l", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    for (const int fd : {inside[0], inside[1], leave[0], leave[1]}) {
        ::close(fd);
    }
    state.waitAtMost(ToolCommandWait);
    EXPECT_EQ(state.load().isoInputs, 1);
}

// Removed with nothing in its place, the file is made afresh where it was, as when the state was
// first opened.
TEST(StateFileSharedTest, MakesTheFileAgainWhenItIsRemoved) {
    TempDir dir;
    const auto path = dir.path() / "board.state";
    StateFile state = StateFile::openFile(path);
    state.storeBoardCount(2);
    std::filesystem::remove(path);

    EXPECT_EQ(state.load(), BoardState{});
    state.storeBoardCount(3);
    EXPECT_EQ(StateFile::openFile(path).load().boardCount, 3u);
}

#endif

} // namespace
} // namespace tarvel::stand_in
