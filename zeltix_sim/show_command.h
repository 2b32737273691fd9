// zeltix-sim show, and zeltix-sim alone: the number of boards and the state of one.
#pragma once

#include "board_rules.h"

#include <cstdint>
#include <string>

namespace tarvel::zeltix_sim {

// The state of board board as "Name: value" lines, easy to read and to grep.
std::string describeState(const stand_in::BoardState& state, std::uint32_t board = 0);

} // namespace tarvel::zeltix_sim
