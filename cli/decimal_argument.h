// Numbers on the command line: decimal, with a message that says what is wrong with one.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvel::io {

// The value of text, which what (an option's name) needs from min to max. Throws UsageError:
// "must be a number" for anything but digits, "must be from min to max" for a number beyond
// them, negative ones included.
std::uint64_t decimalArgument(std::string_view text, std::string_view what, std::uint64_t min,
                              std::uint64_t max);

} // namespace tarvel::io
