/*
 * Converts between the text of a duration and a whole count of microseconds, without floating
 * point. parseDuration looks for a unit suffix: with one, microsecondsOf does exact decimal
 * arithmetic, and without one the number counts in the option's bare unit. Both ways meet at a
 * single range check against the rule. durationText goes the other way and also words the limits
 * in the error messages.
 */
#include "duration.h"

#include "command_line.h"
#include "usage_error.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace tarvel::io {

namespace {

using namespace std::chrono_literals;

struct Unit {
    std::string_view suffix;
    Duration length;
};

// Longer suffixes first, so that "ms" is not taken for "m" and "s".
constexpr Unit Units[] = {{"us", 1us}, {"ms", 1ms}, {"s", 1s}, {"m", 1min}};

// Compares characters directly, so the result depends on no locale and any char value may be
// passed.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string notADuration(const DurationRule& rule, std::string_view text) {
    return std::string(rule.option) + " must be a duration such as 500us, 10ms, 1.5s or 2m, " +
           "or a number of " +
           (rule.bareUnit == std::chrono::seconds(1) ? "seconds" : "milliseconds") + ", not \"" +
           std::string(text) + "\"";
}

// Throws rather than returns, so callers need no value to give after it.
[[noreturn]] void outOfRange(const DurationRule& rule, std::string_view text) {
    throw UsageError(std::string(rule.option) + " must be between " + durationText(rule.min) +
                     " and " + durationText(rule.max) + ", not " + std::string(text));
}

// "1.5" in units of length, exactly, or nothing when it is no decimal number, is finer than a
// microsecond or would not fit.
std::optional<std::uint64_t> microsecondsOf(std::string_view number, Duration length,
                                            bool& tooFine) {
    const auto point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : number.substr(point + 1);
    // ".5" passes with an empty whole part, while "5.", "." and "" are refused. A sign or a second
    // point is no digit, so "-5" and "1.2.3" are refused as well.
    if ((whole.empty() && fraction.empty()) || !std::all_of(whole.begin(), whole.end(), isDigit) ||
        !std::all_of(fraction.begin(), fraction.end(), isDigit) ||
        (point != std::string_view::npos && fraction.empty())) {
        return std::nullopt;
    }
    constexpr std::uint64_t Huge = std::numeric_limits<std::uint64_t>::max(); // out of range
    constexpr std::size_t MostFractionDigits = 12;
    // The limit keeps scale at 10^12 or less, well within 64 bits.
    if (fraction.size() > MostFractionDigits) {
        tooFine = true;
        return std::nullopt;
    }
    std::uint64_t value = 0; // in units of 10^-fraction.size() of length
    std::uint64_t scale = 1;
    for (const std::string_view digits : {whole, fraction}) {
        for (const char c : digits) {
            // Tested before the multiplication, so that value * 10 + 9 still fits. Huge is
            // returned instead of nothing so that the caller reports a number out of range, not
            // text that is no duration.
            if (value > (Huge - 9) / 10) {
                return Huge;
            }
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        }
    }
    for (std::size_t i = 0; i < fraction.size(); ++i) {
        scale *= 10;
    }
    const auto unit = static_cast<std::uint64_t>(length.count());
    if (value > Huge / unit) {
        return Huge;
    }
    // Multiplies before dividing to stay exact. "1.5s" gives value 15 and scale 10, so 15 *
    // 1000000 / 10 is 1500000. "0.5us" gives 5 * 1, which 10 does not divide, so it is too fine.
    const std::uint64_t scaled = value * unit;
    if (scaled % scale != 0) {
        tooFine = true;
        return std::nullopt;
    }
    return scaled / scale;
}

} // namespace

Duration parseDuration(std::string_view text, const DurationRule& rule) {
    // The text must be longer than the suffix, so a lone "s" matches no unit and is judged as a
    // bare number instead.
    const auto* unit = std::find_if(std::begin(Units), std::end(Units), [&](const Unit& known) {
        return text.size() > known.suffix.size() && text.ends_with(known.suffix);
    });
    std::uint64_t micros = 0;
    if (unit == std::end(Units)) {
        // A bare number, in the unit of the option.
        std::string error;
        // The largest count in bare units, which is 60000 for --interval with its one minute and
        // milliseconds. Bounding the count here keeps the multiplication below within rule.max.
        const auto max = static_cast<std::uint64_t>(rule.max / rule.bareUnit);
        const std::optional<std::uint64_t> count = numberArgument(text, max, rule.option, error);
        if (!count) {
            // Tells a number that is too large from text that is no number, as each has its own
            // message.
            if (writtenAsANumber(text)) {
                outOfRange(rule, text);
            }
            throw UsageError(notADuration(rule, text));
        }
        micros = *count * static_cast<std::uint64_t>(rule.bareUnit.count());
    } else {
        bool tooFine = false;
        const auto counted = microsecondsOf(text.substr(0, text.size() - unit->suffix.size()),
                                            unit->length, tooFine);
        // Must come before the test of counted, which is empty in this case too.
        if (tooFine) {
            throw UsageError(std::string(rule.option) + " counts whole microseconds, not " +
                             std::string(text));
        }
        if (!counted) {
            throw UsageError(notADuration(rule, text));
        }
        micros = *counted;
    }
    // Huge from microsecondsOf is caught here, as it lies above any maximum a Duration can hold.
    // What passes is at most rule.max, so the conversion back to a signed count fits.
    if (micros < static_cast<std::uint64_t>(rule.min.count()) ||
        micros > static_cast<std::uint64_t>(rule.max.count())) {
        outOfRange(rule, text);
    }
    return Duration(static_cast<Duration::rep>(micros));
}

std::string durationText(Duration duration) {
    const auto micros = duration.count();
    // Zero divides evenly by every unit, so the loop would print it as "0m".
    if (micros == 0) {
        return "0s";
    }
    // Goes from the longest unit down and stops at the first that fits. 1500000 is under a minute
    // and no whole number of seconds, but gives 15 tenths, so "1.5s"; 90000000 gives "1.5m". The
    // test against length keeps half a second as "500ms", not "0.5s".
    for (auto unit = std::rbegin(Units); unit != std::rend(Units); ++unit) {
        const auto length = unit->length.count();
        if (micros % length == 0) {
            return std::to_string(micros / length) + std::string(unit->suffix);
        }
        // One decimal place where it is exact, as in "1.5s".
        if (micros >= length && (micros * 10) % length == 0) {
            const auto tenths = micros * 10 / length;
            return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) +
                   std::string(unit->suffix);
        }
    }
    return std::to_string(micros) + "us";
}

} // namespace tarvel::io
