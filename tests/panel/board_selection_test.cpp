/*
 * Runs selectBoard on a fake driver that counts zero, one, two or the most boards 32 bits can
 * hold, and checks the card index, the message and the calls made. Each row of SelectionCases
 * becomes one test.
 */
#include "board_selection.h"

#include "fake_board.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tarvel {
namespace {

using testing::FakeBoard;
using testing::getNumCardsCall;

struct SelectionCase {
    std::uint32_t boardCount;
    std::uint32_t cardIndex;
    const char* message; // nullptr: none
};

// One board alone brings no message; more than one still selects index 0. The largest count must
// appear unsigned in the text, not as -1.
const SelectionCase SelectionCases[] = {
    {0, NoCard,
     "This Tarvel Family sample expects a single Tarvel Family device to be installed, but Zero "
     "(0) were detected. Check Device Manager for issues.  The sample's GUI will now open, but "
     "will be non-functional."},
    {1, 0, nullptr},
    {2, 0,
     "This Tarvel Family sample expects a single Tarvel Family device to be installed, but 2 "
     "were detected. Using first device."},
    {4294967295u, 0,
     "This Tarvel Family sample expects a single Tarvel Family device to be installed, but "
     "4294967295 were detected. Using first device."},
};

void PrintTo(const SelectionCase& c, std::ostream* out) {
    *out << c.boardCount << " boards";
}

class BoardSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(BoardSelectionTest, CountsOnceAndDecides) {
    const SelectionCase& expected = GetParam();
    FakeBoard board;
    board.boardCount = expected.boardCount;

    const BoardSelection selection = selectBoard(board.driver());

    EXPECT_EQ(selection.cardIndex, expected.cardIndex);
    if (expected.message == nullptr) {
        // The streamed text is evaluated only on failure, when there is a message to dereference.
        EXPECT_FALSE(selection.message.has_value()) << *selection.message;
    } else {
        // A missing message compares as "(none)" and fails with readable text, where value() would
        // throw.
        EXPECT_EQ(selection.message.value_or("(none)"), expected.message);
    }
    // Exactly one call is allowed: the count must not be asked for twice, nor a register touched.
    EXPECT_EQ(board.calls, std::vector{getNumCardsCall()});
}

INSTANTIATE_TEST_SUITE_P(Counts, BoardSelectionTest, ::testing::ValuesIn(SelectionCases),
                         [](const auto& info) {
                             return std::to_string(info.param.boardCount) + "Boards";
                         });

} // namespace
} // namespace tarvel
