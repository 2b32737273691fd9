// The shared state while two processes use it at once: no read ever sees half of a write.
#include "state_file.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tarvel::sim {
namespace {

using tarvel::testing::TempDir;

// Two states that differ in every bit of every register, so any mix of them shows.
SimState allLow() {
    SimState state;
    state.boardCount = 0;
    return state;
}
SimState allHigh() {
    SimState state;
    state.boardCount = 0xFFFFFFFF;
    state.isoInputs = 0xFFFF;
    state.lvttlOutside = 0xFF;
    state.lvttlData = 0xFF;
    state.lvttlDir = 0xFF;
    return state;
}

bool linesEqual(const SimState& a, const SimState& b) {
    return packLines(a) == packLines(b);
}

// The writer works through a mapping of its own, as zeltix-sim does from its own process.
TEST(SharedStateTest, ReadsNeverSeeATornWrite) {
    TempDir dir;
    const auto path = dir.path() / "board.state";
    SharedState reader = SharedState::openFile(path);
    reader.storeBoardCount(allLow().boardCount);

    // The writer starts only once the reader reads, so that on a busy machine the two still
    // overlap rather than the writer finishing first.
    std::atomic<bool> reading{false};
    std::atomic<bool> done{false};
    std::thread writer([&] {
        SharedState state = SharedState::openFile(path);
        while (!reading) {
            std::this_thread::yield();
        }
        for (int i = 0; i < 200000; ++i) {
            const SimState next = (i % 2 == 0) ? allHigh() : allLow();
            state.updateLines([&](SimState& lines) { unpackLines(packLines(next), lines); });
            state.storeBoardCount(next.boardCount);
        }
        done = true;
    });

    // The line registers move as one word and the board count as another: each must be
    // wholly one state or the other.
    long reads = 0;
    long torn = 0;
    do {
        const SimState seen = reader.load();
        reading = true;
        ++reads;
        if (!linesEqual(seen, allLow()) && !linesEqual(seen, allHigh())) {
            ++torn;
        }
        if (seen.boardCount != 0 && seen.boardCount != 0xFFFFFFFF) {
            ++torn;
        }
    } while (!done);
    writer.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

#if !defined(_WIN32)
TEST(SharedStateTest, UpdatesFromTwoProcessesAtOnceAreNeverLost) {
    TempDir dir;
    const auto path = dir.path() / "board.state";
    SharedState state = SharedState::openFile(path);
    // Each side flips bits of its own register only; a lost update would leave a count short.
    constexpr int Flips = 100000;
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    const auto flip = [](SharedState& shared, bool inputs) {
        for (int i = 0; i < Flips; ++i) {
            shared.updateLines([&](SimState& lines) {
                if (inputs) {
                    lines.isoInputs = static_cast<std::uint16_t>(lines.isoInputs + 1);
                } else {
                    lines.lvttlData = static_cast<std::uint8_t>(lines.lvttlData + 1);
                }
            });
        }
    };
    if (other == 0) {
        SharedState own = SharedState::openFile(path);
        flip(own, true);
        ::_exit(0);
    }
    flip(state, false);
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    const SimState after = state.load();
    EXPECT_EQ(after.isoInputs, static_cast<std::uint16_t>(Flips));
    EXPECT_EQ(after.lvttlData, static_cast<std::uint8_t>(Flips));
}

#endif

TEST(SharedStateTest, SurvivesGarbageWrittenOverAMappedFile) {
    TempDir dir;
    const auto path = dir.path() / "board.state";
    SharedState state = SharedState::openFile(path);
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file << std::string(StateFileSize, '\xFF');
    }

    // Whatever the file holds now, reads give values within each register's width.
    const SimState seen = state.load();
    EXPECT_EQ(seen.isoInputs, 0xFFFF);
    EXPECT_EQ(seen.boardCount, 0xFFFFFFFFu);
    EXPECT_TRUE(state.intact());
}

#if !defined(_WIN32)
// Windows refuses to cut a mapped file short at all.
TEST(SharedStateTest, NoticesTheFileCutShort) {
    TempDir dir;
    const auto path = dir.path() / "board.state";
    SharedState state = SharedState::openFile(path);
    EXPECT_TRUE(state.intact());
    std::filesystem::resize_file(path, 8);
    EXPECT_FALSE(state.intact());
    EXPECT_TRUE(SharedState::inMemory().intact());
}

#endif

} // namespace
} // namespace tarvel::sim
