// The once-a-second refresh of the panel state from the board.
#pragma once

#include "driver.h"
#include "panel_state.h"

#include <chrono>
#include <cstdint>

namespace tarvel {

inline constexpr std::chrono::milliseconds PollInterval{1000};

// Reads the isolated inputs and the LVTTL data into state. Without a board nothing is read,
// so the state keeps what the LVTTL buttons stored.
void pollInputs(const Driver& driver, std::uint32_t cardIndex, PanelState& state);

} // namespace tarvel
