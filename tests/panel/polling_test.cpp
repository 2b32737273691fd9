/*
 * Checks that one poll moves the board's two input registers into PanelState, and that lampLit
 * picks the right bit of a word for a lamp. The polling rows set raw register values and a state
 * beforehand, run pollInputs once, then compare both the state and the exact driver calls. The
 * lamp rows need no driver, as lampLit depends only on its two arguments.
 */
#include "polling.h"

#include "fake_board.h"
#include "registers.h"

#include <gtest/gtest.h>

#include <ios>
#include <ostream>
#include <sstream>
#include <string>

namespace tarvel {
namespace {

using testing::DriverCall;
using testing::FakeBoard;
using testing::readByteCall;
using testing::readWordCall;

struct PollCase {
    const char* name;
    std::uint32_t cardIndex;
    std::uint32_t isoRegister; // raw, as the driver returns it
    std::uint32_t lvttlRegister;
    PanelState before;
    PanelState after;
    std::vector<DriverCall> calls;
};

// The raw values are 32 bits wide and the state keeps the low 16 and the low 8: 0xFFFF8001 becomes
// 0x8001 and 0xFFFFFF80 becomes 0x80.
const PollCase PollCases[] = {
    {"ReadsBothRegistersInOrder",
     0,
     0x0002,
     0x11,
     {},
     {0x0002, 0x11},
     {readWordCall(0, IsoInputReg), readByteCall(0, LvttlDataReg)}},
    {"KeepsOnlyTheLowBits",
     0,
     0xFFFF8001,
     0xFFFFFF80,
     {},
     {0x8001, 0x80},
     {readWordCall(0, IsoInputReg), readByteCall(0, LvttlDataReg)}},
    // With a board, the LVTTL byte is overwritten with all eight bits, whatever was there.
    {"OverwritesWhatTheButtonsLeft",
     0,
     0,
     0,
     {0x1234, 0x33},
     {0, 0},
     {readWordCall(0, IsoInputReg), readByteCall(0, LvttlDataReg)}},
    {"NoBoardReadsNothing", NoCard, 0xFFFF, 0xFF, {0, 0x21}, {0, 0x21}, {}},
};

void PrintTo(const PollCase& c, std::ostream* out) {
    *out << c.name;
}

class PollingTest : public ::testing::TestWithParam<PollCase> {};

TEST_P(PollingTest, ReadsTheInputsIntoTheState) {
    const PollCase& c = GetParam();
    FakeBoard board;
    // The registers are filled for the row without a board too, so a stray read could show in the
    // state as well as in the calls.
    board.registers = {{IsoInputReg, c.isoRegister}, {LvttlDataReg, c.lvttlRegister}};
    PanelState state = c.before;

    pollInputs(board.driver(), c.cardIndex, state);

    EXPECT_EQ(state.IsoInputs, c.after.IsoInputs);
    EXPECT_EQ(state.LvttlBits, c.after.LvttlBits);
    // The calls are compared in order, so the word read of the inputs must come before the byte
    // read of the LVTTL data.
    EXPECT_EQ(board.calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(Ticks, PollingTest, ::testing::ValuesIn(PollCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LampCase {
    std::uint32_t word;
    int tag;
    bool lit;
};

// Serves as both the test name and the printed value, so each pair of word and tag must be unique.
// std::hex comes after the tag, which therefore stays decimal: Tag15Of0x8000.
std::string caseName(const LampCase& c) {
    std::ostringstream name;
    name << "Tag" << c.tag << "Of0x" << std::hex << std::uppercase << c.word;
    return name.str();
}

void PrintTo(const LampCase& c, std::ostream* out) {
    *out << caseName(c);
}

class LampLitTest : public ::testing::TestWithParam<LampCase> {};

TEST_P(LampLitTest, TestsTheTagsBit) {
    EXPECT_EQ(lampLit(GetParam().word, GetParam().tag), GetParam().lit);
}

// The word 0x11 has bits 0 and 4 set, so tag 4 is lit and its neighbour 5 is not.
INSTANTIATE_TEST_SUITE_P(Bits, LampLitTest,
                         ::testing::Values(LampCase{0x0002, 1, true}, LampCase{0x0002, 0, false},
                                           LampCase{0x8000, 15, true},
                                           // A Tag beyond a 16-bit word reads as 0, and the
                                           // shift wraps at 32 rather than overflowing.
                                           LampCase{0xFFFF, 16, false}, LampCase{0x0001, 32, true},
                                           LampCase{0x11, 4, true}, LampCase{0x11, 5, false}),
                         [](const auto& info) { return caseName(info.param); });

} // namespace
} // namespace tarvel
