// tarvel-io info: the ZELTIX library bound, whether it is the simulated board, how many
// boards the driver sees, and the version.
#pragma once

#include "command_options.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvel::io {

struct InfoRequest {
    std::optional<std::uint32_t> board; // as given; board 0 when not
    bool json = false;

    friend bool operator==(const InfoRequest&, const InfoRequest&) = default;
};

InfoRequest parseInfo(const CommandLine& line);

} // namespace tarvel::io
