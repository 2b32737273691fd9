/*
 * Reads an unsigned decimal argument in two steps, first its form and then its range, so that each
 * failure gets its own message.
 */
#include "decimal_argument.h"

#include "usage_error.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace tarvel::io {

std::uint64_t decimalArgument(std::string_view text, std::string_view what, std::uint64_t min,
                              std::uint64_t max) {
    // The sign is set aside so that "-5" fails as out of range, while "-" alone and "+5" are not
    // numbers.
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    const bool allDigits = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!allDigits) {
        throw UsageError(std::string(what) + " must be a number, not \"" + std::string(text) +
                         "\"");
    }
    std::uint64_t value = 0;
    const std::errc error = std::from_chars(digits.data(), digits.data() + digits.size(), value).ec;
    // On overflow from_chars leaves value at 0, which could pass the range test, so the error code
    // is tested too.
    if (negative || error != std::errc{} || value < min || value > max) {
        throw UsageError(std::string(what) + " must be from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not " + std::string(text));
    }
    return value;
}

} // namespace tarvel::io
