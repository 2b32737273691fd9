// tarvel-io watch [LINE...]: each line's value, then each change, as the polls see them.
#pragma once

#include "command_options.h"
#include "watch.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvel::io {

struct WatchRequest {
    std::optional<std::uint32_t> board; // as given; board 0 when not
    bool json = false;
    std::vector<Line> lines;
    WatchOptions watch;
    friend bool operator==(const WatchRequest&, const WatchRequest&) = default;
};

WatchRequest parseWatch(const CommandLine& line);

} // namespace tarvel::io
