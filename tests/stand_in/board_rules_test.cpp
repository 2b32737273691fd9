/*
 * Checks the simulated board's register rules on values in memory, with no state file involved.
 * The two tables set up a BoardState, make one register call and compare the value read or the
 * registers left behind. The later tests follow the lines into storage: packLines and unpackLines
 * carry one board's line registers to a packed value and back, while boardView and storeBoardLines
 * take a board out of a StoredState and put it back. The view is held as a copy, so a register
 * write reaches the stored state only once storeBoardLines is called.
 */
#include "board_rules.h"

#include "registers.h"
#include "state_format.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tarvel::stand_in {
namespace {

// A board with every register holding something distinct, so a read of the wrong one shows.
BoardState busyBoard() {
    BoardState state;
    state.isoInputs = 0xA5C3;
    // The lines sit at bits 0 and 1 for group 0 and bits 4 and 5 for group 1. This byte and
    // lvttlData are complements, so every bit of a read shows which of the two it came from.
    state.lvttlOutside = 0b1010'1010; // LVTTL 1 and LVTTL 3 high from outside
    state.lvttlData = 0b0101'0101;    // LVTTL 0 and LVTTL 2 written high
    return state;
}

struct ReadCase {
    const char* name;
    std::uint32_t boardCount;
    std::uint8_t direction;
    std::uint32_t board;
    std::uint32_t offset;
    std::uint32_t expected;
};

// With both groups input, bits 0, 1, 4 and 5 come from outside (0xAA & 0x33 = 0x22) and the rest
// from the written byte (0x55 & 0xCC = 0x44), which gives 0x66. Making group 0 an output takes
// bits 0 and 1 from the written byte instead, giving 0x65. Board 16 reads 0 even under the largest
// count, so being counted is not enough by itself.
const ReadCase ReadCases[] = {
    {"IsolatedInputs", 1, 0x00, 0, IsoInputReg, 0xA5C3},
    // Both groups input: outside levels on the lines, bits of no line as written.
    {"BothGroupsInput", 1, 0x00, 0, LvttlDataReg, 0b0110'0110},
    {"Group0Output", 1, 0x01, 0, LvttlDataReg, 0b0110'0101},
    {"Group1Output", 1, 0x02, 0, LvttlDataReg, 0b0101'0110},
    {"BothGroupsOutput", 1, 0x03, 0, LvttlDataReg, 0b0101'0101},
    // Direction bits beyond the two groups' mean nothing.
    {"UnusedDirectionBits", 1, 0xFC, 0, LvttlDataReg, 0b0110'0110},
    {"DirectionIsWriteOnly", 1, 0x03, 0, LvttlDirReg, 0},
    {"UnknownOffset", 1, 0x00, 0, 1, 0},
    // The state is the board's own: a second board, counted, reads its lines.
    {"SecondBoard", 2, 0x00, 1, IsoInputReg, 0xA5C3},
    {"UncountedBoard", 1, 0x00, 1, IsoInputReg, 0},
    {"LastBoard", 16, 0x00, 15, LvttlDataReg, 0b0110'0110},
    {"PastTheStoredBoards", 4294967295u, 0x00, 16, IsoInputReg, 0},
    {"NoBoard", 0, 0x00, 0, IsoInputReg, 0},
    {"ManyBoardsBoard0", 4294967295u, 0x00, 0, IsoInputReg, 0xA5C3},
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class SimReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SimReadTest, ReadsAsTheBoardWould) {
    const ReadCase& c = GetParam();
    // The same lines serve whichever board a row names: readRegister uses the number to decide
    // whether the board exists, not to choose lines.
    BoardState state = busyBoard();
    state.boardCount = c.boardCount;
    state.lvttlDir = c.direction;
    EXPECT_EQ(readRegister(state, c.board, c.offset), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Registers, SimReadTest, ::testing::ValuesIn(ReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
    const char* name;
    std::uint32_t boardCount;
    std::uint32_t board;
    std::uint32_t offset;
    std::uint32_t value;
    std::uint8_t expectedData;
    std::uint8_t expectedDirection;
};

// Each row starts from a default BoardState, so a 0 in the expected columns means that register
// was left alone.
const WriteCase WriteCases[] = {
    {"Data", 1, 0, LvttlDataReg, 0x33, 0x33, 0x00},
    {"DataKeepsLowByteOnly", 1, 0, LvttlDataReg, 0xFFFFFF12, 0x12, 0x00},
    {"Direction", 1, 0, LvttlDirReg, 0x02, 0x00, 0x02},
    {"InputRegisterIgnored", 1, 0, IsoInputReg, 0xFF, 0x00, 0x00},
    {"SecondBoard", 2, 1, LvttlDataReg, 0xFF, 0xFF, 0x00},
    {"UncountedBoardIgnored", 1, 1, LvttlDataReg, 0xFF, 0x00, 0x00},
    {"NoBoardIgnored", 0, 0, LvttlDataReg, 0xFF, 0x00, 0x00},
};

void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.name;
}

class SimWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SimWriteTest, WritesOnlyTheDataAndDirectionOfACountedBoard) {
    const WriteCase& c = GetParam();
    BoardState state;
    state.boardCount = c.boardCount;
    writeRegister(state, c.board, c.offset, c.value);
    EXPECT_EQ(state.lvttlData, c.expectedData);
    EXPECT_EQ(state.lvttlDir, c.expectedDirection);
    // Inputs are driven from outside, so no write may change them, not even one to IsoInputReg
    // itself.
    EXPECT_EQ(state.isoInputs, 0);
}

INSTANTIATE_TEST_SUITE_P(Registers, SimWriteTest, ::testing::ValuesIn(WriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PackedLines, KeepEveryLineRegister) {
    BoardState state = busyBoard();
    // Bit 7 belongs to neither group; it is set to show that the direction byte is packed whole.
    state.lvttlDir = 0x81;
    BoardState unpacked;
    unpackLines(packLines(state), unpacked);
    EXPECT_EQ(unpacked, state);
    EXPECT_EQ(packLines(state) & ~PackedLinesMask, 0u);
}

// Each board's lines stored apart: board 1's change leaves board 0's and every other as it was.
TEST(StoredStateTest, EachBoardKeepsLinesOfItsOwn) {
    StoredState stored;
    // Must come before the writes: writeRegister ignores a board that the view's count leaves out.
    stored.boardCount = 2;
    BoardState board1 = boardView(stored, 1);
    writeRegister(board1, 1, LvttlDirReg, 0x01);
    writeRegister(board1, 1, LvttlDataReg, 0x01);
    storeBoardLines(stored, 1, board1);

    // Reads 1 only if both writes were stored. Were the direction lost, bit 0 would show the
    // outside level, which is 0.
    EXPECT_EQ(readRegister(boardView(stored, 1), 1, LvttlDataReg), 0x01u);
    EXPECT_EQ(boardView(stored, 0), BoardState{.boardCount = 2});
    EXPECT_EQ(boardView(stored, 0).boardCount, 2u);
    // Runs one past the last board on purpose: a view of a board without storage must come back
    // with empty lines.
    for (std::uint32_t other = 2; other <= MaxSimulatedBoards; ++other) {
        EXPECT_EQ(packLines(boardView(stored, other)), 0u) << "board " << other;
    }
    storeBoardLines(stored, MaxSimulatedBoards, busyBoard());
    EXPECT_EQ(packLines(boardView(stored, MaxSimulatedBoards)), 0u) << "no room, nothing kept";
}

} // namespace
} // namespace tarvel::stand_in
