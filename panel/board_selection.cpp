/*
 * Turns the number of boards into a card index and, unless there is exactly one, a message for the
 * user. A count of 0 gives NoCard, 1 gives card 0 without a message, and 3 gives card 0 with "3
 * were detected".
 */
#include "board_selection.h"

namespace tarvel {

namespace {
constexpr const char* ExpectsOne =
    "This Tarvel Family sample expects a single Tarvel Family device to be installed, but ";
}

BoardSelection selectBoard(std::uint32_t boardCount) {
    BoardSelection selection;
    if (boardCount == 0) {
        selection.message = std::string(ExpectsOne) +
                            "Zero (0) were detected. Check Device Manager for issues.  "
                            "The sample's GUI will now open, but will be non-functional.";
    } else if (boardCount > 1) {
        selection.message = std::string(ExpectsOne) + std::to_string(boardCount) +
                            " were detected. Using first device.";
    }
    selection.cardIndex = boardCount >= 1 ? 0 : NoCard;
    return selection;
}

BoardSelection selectBoard(const Driver& driver) {
    return selectBoard(driver.getNumCards());
}

} // namespace tarvel
