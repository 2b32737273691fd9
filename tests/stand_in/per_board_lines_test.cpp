// Every simulated board has lines of its own, in the state file that every program shares:
// what one program writes to a board another reads back from that board, and from no other.
#include "state_file.h"

#include "registers.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace tarvel::stand_in {
namespace {

using tarvel::testing::TempDir;

// GoogleTest builds a new fixture for each test, so each has its own directory and state file, and
// no lines carry over.
class PerBoardLinesTest : public ::testing::Test {
protected:
    // Counts two boards before any test writes, as writeRegister ignores an uncounted board. The
    // StateFile is a temporary, gone by the end of the statement, so tests open the file for
    // themselves.
    void SetUp() override { StateFile::openFile(path()).storeBoardCount(2); }
    std::filesystem::path path() const { return dir_.path() / "board.state"; }

    // Writes to the board board names through a state of its own, as another program would.
    void writeThroughAnotherProgram(std::uint32_t board, std::uint32_t offset,
                                    std::uint32_t value) const {
        StateFile other = StateFile::openFile(path());
        // The board is named twice: the last argument picks whose stored lines are changed, and
        // the one given to writeRegister is checked against the count. The two must agree.
        other.updateLines([&](BoardState& lines) { writeRegister(lines, board, offset, value); },
                          board);
    }

    TempDir dir_;
};

TEST_F(PerBoardLinesTest, AWriteToBoard1IsReadBackFromBoard1AndLeavesBoard0Alone) {
    writeThroughAnotherProgram(1, LvttlDirReg, 0x01);
    writeThroughAnotherProgram(1, LvttlDataReg, 0x01);

    const StateFile reader = StateFile::openFile(path());
    // Bit 0 reads high only because the direction written before it made group 0 an output.
    EXPECT_EQ(readRegister(reader.load(1), 1, LvttlDataReg), 0x01u);
    EXPECT_EQ(reader.load(1).lvttlDir, 0x01);
    EXPECT_EQ(reader.load(0), BoardState{.boardCount = 2}) << "board 0 untouched";
}

TEST_F(PerBoardLinesTest, EachBoardsInputsAreItsOwnAndSurviveACountThatLeavesItOut) {
    StateFile state = StateFile::openFile(path());
    state.updateLines([](BoardState& lines) { lines.isoInputs = 0x0008; }, 0);
    state.updateLines([](BoardState& lines) { lines.isoInputs = 0x8000; }, 1);
    // Lowering the count hides board 1 but must not clear its lines: the register reads 0 here,
    // and 0x8000 is back once two boards are counted again.
    state.storeBoardCount(1);
    EXPECT_EQ(readRegister(state.load(1), 1, IsoInputReg), 0u) << "board 1 is not counted";
    state.storeBoardCount(2);
    EXPECT_EQ(readRegister(state.load(0), 0, IsoInputReg), 0x0008u);
    EXPECT_EQ(readRegister(state.load(1), 1, IsoInputReg), 0x8000u);
}

TEST_F(PerBoardLinesTest, TheLastBoardHasLinesAndOnePastItKeepsNothing) {
    StateFile state = StateFile::openFile(path());
    state.storeBoardCount(MaxSimulatedBoards);
    const std::uint32_t last = MaxSimulatedBoards - 1;
    state.updateLines([](BoardState& lines) { lines.isoInputs = 0xBEEF; }, last);
    // One past the last board: the update is dropped quietly, unlike a count too large, which
    // throws.
    state.updateLines([](BoardState& lines) { lines.isoInputs = 0xFFFF; }, MaxSimulatedBoards);
    EXPECT_EQ(state.load(last).isoInputs, 0xBEEF);
    EXPECT_EQ(state.load(MaxSimulatedBoards).isoInputs, 0);
    // Shows that neither update spilled into a lower board.
    for (std::uint32_t board = 0; board < last; ++board) {
        EXPECT_EQ(state.load(board).isoInputs, 0) << "board " << board;
    }
}

TEST_F(PerBoardLinesTest, ResetClearsEveryBoard) {
    StateFile state = StateFile::openFile(path());
    state.updateLines([](BoardState& lines) { lines.lvttlData = 0x33; }, 1);
    state.reset();
    // Board 1 is checked because a reset that cleared just the default board would leave its 0x33
    // behind.
    EXPECT_EQ(state.load(1), BoardState{});
}

TEST_F(PerBoardLinesTest, NoCountPastTheBoardsItHasRoomFor) {
    StateFile state = StateFile::openFile(path());
    EXPECT_THROW(state.storeBoardCount(MaxSimulatedBoards + 1), std::invalid_argument);
    // The count from SetUp still stands, so a refused count changes nothing in the file.
    EXPECT_EQ(state.load().boardCount, 2u);
}

} // namespace
} // namespace tarvel::stand_in
