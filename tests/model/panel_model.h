// A second statement of what the panel does, written as plainly as possible and on its own:
// the panel state, the toggles, and the board's registers behind them, with the driver calls
// each event must make. The randomised test holds the real panel to it.
#pragma once

#include "fake_board.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvel::model {

using testing::DriverCall;

struct Event {
    enum class Kind {
        Tick,        // the timer fires
        SetLine,     // "1" of LVTTL line a
        ClearLine,   // "0" of LVTTL line a
        ClickOutput, // "Set as Output" of group a
        ClickInput,  // "Set As Input" of group a
        SetInputs,   // the board's isolated inputs become a
        SetOutside,  // the level applied from outside to LVTTL line a becomes b
        Vanish,      // the board stops answering: every read gives all ones
    };
    Kind kind;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
};

std::string describe(const Event& event);

struct ModelState {
    // The panel
    bool haveBoard = false;
    std::uint16_t isoInputs = 0;
    std::uint8_t lvttlBits = 0;
    bool outputDown[2] = {false, false}; // "Set As Input" is down where this is false
    // The board behind it
    std::uint16_t boardInputs = 0;
    bool outsideHigh[4] = {false, false, false, false};
    std::uint8_t dataWritten = 0;
    std::uint8_t directionWritten = 0;
    bool vanished = false;
};

class PanelModel {
public:
    // The window opens on a driver that counts boardCount boards; returns the calls made.
    std::vector<DriverCall> open(std::uint32_t boardCount);
    std::vector<DriverCall> apply(const Event& event);
    const ModelState& state() const { return state_; }

private:
    std::uint8_t readLvttl() const;
    ModelState state_;
};

} // namespace tarvel::model
