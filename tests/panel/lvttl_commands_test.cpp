/*
 * Checks the bytes that line clicks and direction toggles send to the board, using a fake driver
 * that records each call. Rows of DriveCases are run twice, once with board 0 and once with
 * NoCard, where the state must change the same way but nothing may be written. The direction rows
 * are also run both ways. The whole list of calls is compared, so an extra, missing or reordered
 * write fails.
 */
#include "lvttl_commands.h"

#include "fake_board.h"
#include "registers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tarvel {
namespace {

using testing::DriverCall;
using testing::FakeBoard;
using testing::writeByteCall;

// The tag is a bit number in the data byte, not a line number: LVTTL 2 and 3 have tags 4 and 5.
struct Click {
    int tag;
    LineLevel level;
};

// written holds the byte expected after each click and is indexed together with clicks, so both
// must have the same length.
struct DriveCase {
    const char* name;
    std::uint8_t lvttlBits; // as last read
    std::vector<Click> clicks;
    std::vector<std::uint8_t> written;
};

constexpr auto High = LineLevel::High;
constexpr auto Low = LineLevel::Low;

// Setting starts from 0x00 and clearing from 0xFF, so the one changed bit stands out: clearing tag
// 4 takes 0x10 from 0xFF and leaves 0xEF.
const DriveCase DriveCases[] = {
    {"SetLvttl0", 0x00, {{0, High}}, {0x01}},
    {"SetLvttl1", 0x00, {{1, High}}, {0x02}},
    {"SetLvttl2", 0x00, {{4, High}}, {0x10}},
    {"SetLvttl3", 0x00, {{5, High}}, {0x20}},
    {"ClearLvttl0", 0xFF, {{0, Low}}, {0xFE}},
    {"ClearLvttl1", 0xFF, {{1, Low}}, {0xFD}},
    {"ClearLvttl2", 0xFF, {{4, Low}}, {0xEF}},
    {"ClearLvttl3", 0xFF, {{5, Low}}, {0xDF}},
    // The bits of no line go back to the board as they were read.
    {"BitsOfNoLineWrittenBack", 0xCC, {{0, High}}, {0xCD}},
    {"BitsOfNoLineKeptOnClear", 0xFF, {{5, Low}}, {0xDF}},
    {"UnchangedByteWrittenAgain", 0x10, {{4, High}}, {0x10}},
    {"ClearOfALowLineWrittenAgain", 0x00, {{1, Low}}, {0x00}},
    // A second click before the next tick builds on the first.
    {"TwoClicksWithinOneTick", 0x00, {{0, High}, {1, High}}, {0x01, 0x03}},
    {"SetThenClearWithinOneTick", 0x00, {{4, High}, {4, Low}}, {0x10, 0x00}},
    // Only Tags 0 to 7 select a bit; any other writes the byte unchanged.
    {"TagBeyondTheByte", 0x05, {{8, High}}, {0x05}},
};

// GoogleTest finds PrintTo through the argument's namespace, so it has to stay in the same one as
// DriveCase.
void PrintTo(const DriveCase& c, std::ostream* out) {
    *out << c.name;
}

class DriveLvttlLineTest : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DriveLvttlLineTest, WritesTheWholeByteToBoard0) {
    const DriveCase& c = GetParam();
    FakeBoard board;
    // The isolated inputs get a value of their own so that a click that disturbed them would show
    // at the end.
    PanelState state{0x1234, c.lvttlBits};
    std::vector<DriverCall> expected;
    for (std::size_t i = 0; i < c.clicks.size(); ++i) {
        // The same state goes through all clicks of a row without a read between them, so the
        // second must build on the first: from 0x00, tag 0 gives 0x01 and then tag 1 gives 0x03.
        driveLvttlLine(board.driver(), 0, state, c.clicks[i].tag, c.clicks[i].level);
        expected.push_back(writeByteCall(0, LvttlDataReg, c.written[i]));
        EXPECT_EQ(state.LvttlBits, c.written[i]) << "after click " << i;
    }
    EXPECT_EQ(board.calls, expected);
    EXPECT_EQ(state.IsoInputs, 0x1234);
}

// Here written serves as the bytes the state should hold, as none may reach the driver.
TEST_P(DriveLvttlLineTest, WithoutABoardOnlyTheStateFollows) {
    const DriveCase& c = GetParam();
    FakeBoard board;
    PanelState state{0, c.lvttlBits};
    for (std::size_t i = 0; i < c.clicks.size(); ++i) {
        driveLvttlLine(board.driver(), NoCard, state, c.clicks[i].tag, c.clicks[i].level);
        EXPECT_EQ(state.LvttlBits, c.written[i]) << "after click " << i;
    }
    EXPECT_TRUE(board.calls.empty());
}

// GoogleTest needs unique parameter names made of letters, digits and underscores, which limits
// what a row's name can be.
INSTANTIATE_TEST_SUITE_P(Clicks, DriveLvttlLineTest, ::testing::ValuesIn(DriveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Group 0 is bit 0 and group 1 is bit 1, with a one meaning output, so the four rows cover every
// combination.
struct DirectionCase {
    bool group0Output;
    bool group1Output;
    std::uint8_t written;
};

void PrintTo(const DirectionCase& c, std::ostream* out) {
    *out << "group 0 " << (c.group0Output ? "output" : "input") << ", group 1 "
         << (c.group1Output ? "output" : "input");
}

class DirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(DirectionTest, WritesWhatTheTogglesShowEveryTime) {
    const DirectionCase& c = GetParam();
    FakeBoard board;
    // The second write is a click on a toggle that was already down: the same byte again.
    writeLvttlDirections(board.driver(), 0, c.group0Output, c.group1Output);
    writeLvttlDirections(board.driver(), 0, c.group0Output, c.group1Output);
    const auto write = writeByteCall(0, LvttlDirReg, c.written);
    // The extra parentheses keep the macro from taking the comma inside the braces as one between
    // its arguments.
    EXPECT_EQ(board.calls, (std::vector{write, write}));
}

TEST_P(DirectionTest, WithoutABoardWritesNothing) {
    FakeBoard board;
    writeLvttlDirections(board.driver(), NoCard, GetParam().group0Output, GetParam().group1Output);
    EXPECT_TRUE(board.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Toggles, DirectionTest,
                         ::testing::Values(DirectionCase{false, false, 0x00},
                                           DirectionCase{true, false, 0x01},
                                           DirectionCase{false, true, 0x02},
                                           DirectionCase{true, true, 0x03}),
                         [](const auto& info) {
                             // Output on group 0 alone gives the name Group0OutputGroup1Input.
                             const auto group = [](bool output) {
                                 return output ? "Output" : "Input";
                             };
                             return std::string("Group0") + group(info.param.group0Output) +
                                    "Group1" + group(info.param.group1Output);
                         });

} // namespace
} // namespace tarvel
