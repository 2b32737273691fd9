/*
 * Predicts, with plain state and bit arithmetic, the driver calls and the panel state each event
 * should lead to. A run begins with open, which resets the state and settles whether there is a
 * board; apply then takes one event at a time, changes the shared ModelState and returns the
 * expected calls in order. Events on the board side alter only what a later tick will read, so
 * they return no calls.
 */
#include "panel_model.h"

namespace tarvel::model {

namespace {

// LVTTL line -> its bit in the data register and its group.
struct Line {
    int bit;
    int group;
};
const Line Lines[4] = {{0, 0}, {1, 0}, {4, 1}, {5, 1}};

const std::uint32_t Board0 = 0;
const std::uint32_t InputsOffset = 0;
const std::uint32_t DataOffset = 16;
const std::uint32_t DirectionOffset = 17;

} // namespace

std::string describe(const Event& event) {
    const std::string a = std::to_string(event.a);
    switch (event.kind) {
    case Event::Kind::Tick:
        return "tick";
    case Event::Kind::SetLine:
        return "click \"1\" of LVTTL " + a;
    case Event::Kind::ClearLine:
        return "click \"0\" of LVTTL " + a;
    case Event::Kind::ClickOutput:
        return "click \"Set as Output\" of group " + a;
    case Event::Kind::ClickInput:
        return "click \"Set As Input\" of group " + a;
    case Event::Kind::SetInputs:
        return "board inputs become " + a;
    case Event::Kind::SetOutside:
        return "LVTTL " + a + " driven " + (event.b != 0 ? "high" : "low") + " from outside";
    case Event::Kind::Vanish:
        return "board vanishes";
    }
    return "?";
}

std::vector<DriverCall> PanelModel::open(std::uint32_t boardCount) {
    state_ = ModelState{};
    state_.haveBoard = boardCount >= 1;
    return {testing::getNumCardsCall()};
}

// What the board's data register reads: every bit as last written, except the bits of a line
// whose group is an input, which read the outside level.
std::uint8_t PanelModel::readLvttl() const {
    std::uint8_t value = state_.dataWritten;
    for (int line = 0; line < 4; ++line) {
        const int bit = Lines[line].bit;
        const bool groupIsOutput = ((state_.directionWritten >> Lines[line].group) & 1) != 0;
        if (!groupIsOutput) {
            value = static_cast<std::uint8_t>(value & ~(1 << bit));
            if (state_.outsideHigh[line]) {
                value = static_cast<std::uint8_t>(value | (1 << bit));
            }
        }
    }
    return value;
}

std::vector<DriverCall> PanelModel::apply(const Event& event) {
    std::vector<DriverCall> calls;
    ModelState& s = state_;
    switch (event.kind) {
    case Event::Kind::Tick:
        // Without a board a tick makes no calls and leaves the panel state as the clicks left it.
        if (s.haveBoard) {
            calls.push_back(testing::readWordCall(Board0, InputsOffset));
            calls.push_back(testing::readByteCall(Board0, DataOffset));
            // A vanished board is still read; its all-ones answer is cut to the width of each
            // field.
            s.isoInputs = s.vanished ? 0xFFFF : s.boardInputs;
            s.lvttlBits = s.vanished ? 0xFF : readLvttl();
        }
        break;
    case Event::Kind::SetLine:
    case Event::Kind::ClearLine: {
        const int bit = Lines[event.a].bit;
        std::uint8_t value = s.lvttlBits;
        if (event.kind == Event::Kind::SetLine) {
            value = static_cast<std::uint8_t>(value | (1 << bit));
        } else {
            value = static_cast<std::uint8_t>(value & ~(1 << bit));
        }
        if (s.haveBoard) {
            calls.push_back(testing::writeByteCall(Board0, DataOffset, value));
            if (!s.vanished) {
                s.dataWritten = value;
            }
        }
        // The panel's copy follows the click even with no board or a vanished one, so the next
        // click builds on it.
        s.lvttlBits = value;
        break;
    }
    case Event::Kind::ClickOutput:
    case Event::Kind::ClickInput: {
        s.outputDown[event.a] = event.kind == Event::Kind::ClickOutput;
        // One byte holds both groups, so a click on either rewrites both: group 1 alone as output
        // gives 2.
        const auto direction =
            static_cast<std::uint8_t>((s.outputDown[0] ? 1 : 0) | (s.outputDown[1] ? 2 : 0));
        if (s.haveBoard) {
            calls.push_back(testing::writeByteCall(Board0, DirectionOffset, direction));
            if (!s.vanished) {
                s.directionWritten = direction;
            }
        }
        break;
    }
    case Event::Kind::SetInputs:
        s.boardInputs = static_cast<std::uint16_t>(event.a);
        break;
    case Event::Kind::SetOutside:
        s.outsideHigh[event.a] = event.b != 0;
        break;
    case Event::Kind::Vanish:
        s.vanished = true;
        break;
    }
    return calls;
}

} // namespace tarvel::model
