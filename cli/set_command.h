// tarvel-io set LINE=1|0...: LVTTL lines driven in one write of the LVTTL data register,
// then read back.
#pragma once

#include "board_lines.h"
#include "command_options.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvel::io {

struct SetRequest {
    std::optional<std::uint32_t> board; // as given; board 0 when not
    bool json = false;
    std::vector<LineSetting> settings;
    friend bool operator==(const SetRequest&, const SetRequest&) = default;
};

SetRequest parseSet(const CommandLine& line);

} // namespace tarvel::io
