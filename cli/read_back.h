// The check after a write to the LVTTL lines: the data register read back, and a line that does
// not read what was written named with its likely cause, its group set as input, and the
// command that makes the group an output.
#pragma once

#include "board_lines.h"
#include "driver.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tarvel::io {

// The byte last written to the direction register of a board, where the driver can tell it.
using LvttlDirectionQuery = std::function<std::optional<std::uint8_t>(std::uint32_t board)>;

// Reads LvttlDataReg once. Every line that does not read its setting's level throws RunFailure:
// "LVTTL 0 reads 0 after being driven to 1: group 0 (LVTTL 0 and LVTTL 1) is likely set as
// input; 'tarvel-io direction 0=out 1=in' makes it an output". The other group's direction in
// that command is the one written last where direction, asked only then, tells it; otherwise
// the command says to give it as it should be. undo, when given, runs before the throw.
void checkLinesRead(const Driver& driver, std::uint32_t board,
                    const std::vector<LineSetting>& settings, const LvttlDirectionQuery& direction,
                    const std::function<void()>& undo = {});

} // namespace tarvel::io
