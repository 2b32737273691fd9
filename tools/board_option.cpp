#include "board_option.h"

#include "command_line.h"

#include <limits>
#include <optional>
#include <string>

namespace tarvel {

std::uint32_t boardNumber(std::string_view text) {
    std::string error;
    const std::optional<std::uint64_t> board = numberArgument(
        text, std::numeric_limits<std::uint32_t>::max(), BoardOptionShape.name, error);
    if (!board) {
        throw UsageError(error);
    }
    return static_cast<std::uint32_t>(*board);
}

} // namespace tarvel
