#include "board_option.h"

#include <limits>

namespace tarvel {

std::uint32_t boardNumber(std::string_view text) {
    return static_cast<std::uint32_t>(
        usageNumber(text, 0, std::numeric_limits<std::uint32_t>::max(), BoardOptionShape.name));
}

} // namespace tarvel
