#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ostream>

namespace tarvel {

namespace {

// text without its minus and 0x, and the base of what is left.
struct Digits {
    bool negative = false;
    int base = 10;
    std::string_view digits;
};

Digits digitsOf(std::string_view text) {
    Digits split{false, 10, text};
    if (text.starts_with('-')) {
        split.negative = true;
        split.digits.remove_prefix(1);
    }
    if (split.digits.size() > 2 &&
        (split.digits.starts_with("0x") || split.digits.starts_with("0X"))) {
        split.base = 16;
        split.digits.remove_prefix(2);
    }
    return split;
}

} // namespace

bool writtenAsANumber(std::string_view text) {
    const Digits split = digitsOf(text);
    return !split.digits.empty() &&
           std::all_of(split.digits.begin(), split.digits.end(), [&](char c) {
               const auto digit = static_cast<unsigned char>(c);
               return split.base == 16 ? std::isxdigit(digit) != 0 : std::isdigit(digit) != 0;
           });
}

std::optional<std::uint64_t> numberArgument(std::string_view text, std::uint64_t max,
                                            std::string_view what, std::string& error) {
    if (!writtenAsANumber(text)) {
        error = std::string(what) + " must be a number, decimal or 0x hexadecimal, not \"" +
                std::string(text) + "\"";
        return std::nullopt;
    }
    // Too large even for 64 bits is out of range like any other.
    const auto [negative, base, digits] = digitsOf(text);
    std::uint64_t value = 0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (parsed.ec != std::errc{} || (negative && value != 0) || value > max) {
        error = std::string(what) + " must be between 0 and " + std::to_string(max) + ", not " +
                std::string(text);
        return std::nullopt;
    }
    return value;
}

std::string quotedText(std::string_view text) {
    // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) on "\"" + string + "\"".
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

bool sameCaseless(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

int finishOutput(std::ostream& out, std::ostream& err, std::string_view tool, int status) {
    // Standard output is written out here, at the latest, so the system's reason for a failure
    // is the one left by this flush.
    errno = 0;
    out.flush();
    if (!out) {
        const int reason = errno;
        err << tool << ": cannot write to standard output";
        if (reason != 0) {
            err << ": " << std::strerror(reason);
        }
        err << '\n';
        return ExitFailure;
    }
    return status;
}

} // namespace tarvel
