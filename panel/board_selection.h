// The one decision taken at start: which board the panel works with, and what to tell the
// user when the driver does not see exactly one.
#pragma once

#include "driver.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tarvel {

struct BoardSelection {
    std::uint32_t cardIndex = NoCard;
    std::optional<std::string> message; // shown to the user before the window, if set
};

BoardSelection selectBoard(std::uint32_t boardCount);

// Counts the boards once through the driver and decides.
BoardSelection selectBoard(const Driver& driver);

} // namespace tarvel
