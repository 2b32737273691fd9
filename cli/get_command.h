// tarvel-io get [LINE...]: the values of the lines, of all twenty when none is named.
#pragma once

#include "command_options.h"
#include "line_names.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvel::io {

struct GetRequest {
    std::optional<std::uint32_t> board; // as given; board 0 when not
    bool json = false;
    std::vector<Line> lines;
    friend bool operator==(const GetRequest&, const GetRequest&) = default;
};

GetRequest parseGet(const CommandLine& line);

} // namespace tarvel::io
