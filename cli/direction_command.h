// tarvel-io direction 0=in|out 1=in|out: the LVTTL groups set as inputs or outputs, both
// at once, since the direction register cannot be read back.
#pragma once

#include "command_options.h"
#include "registers.h"

#include <array>

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvel::io {

struct DirectionRequest {
    std::optional<std::uint32_t> board; // as given; board 0 when not
    bool json = false;
    std::array<bool, LvttlGroupCount> groupOutput{}; // true for "out"
    friend bool operator==(const DirectionRequest&, const DirectionRequest&) = default;
};

DirectionRequest parseDirection(const CommandLine& line);

} // namespace tarvel::io
