// Durations as the command line gives them: every unit, fractions, the bare number each option
// has always taken, and the refusals in the tools' words.
#include "duration.h"
#include "usage_error.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tarvel::io {
namespace {

using namespace std::chrono_literals;

// A rule holds the option's name, the unit a bare number counts in, and the least and most it
// takes. Under this one "250" is 250ms and "99us" is refused.
constexpr DurationRule Interval{"--interval", 1ms, 100us, 1min};
// The most is 2^32 - 1 seconds. That is no whole number of minutes, so the refusals below print it
// in seconds, where Interval's most prints as 1m.
constexpr DurationRule For{"--for", 1s, 1ms, std::chrono::seconds(4294967295)};

struct DurationCase {
    const char* name;
    const char* text;
    DurationRule rule;
    Duration expected;
};

// Both ends of a range are taken: 100us is Interval's least, and 0xEA60 is 14 * 4096 + 10 * 256 +
// 6 * 16 = 60000 ms, exactly its most of one minute. A fraction may go as fine as a whole
// microsecond, so 2.125ms is 2125us.
const DurationCase DurationCases[] = {
    {"Microseconds", "500us", Interval, 500us},
    {"Milliseconds", "10ms", Interval, 10ms},
    {"SecondsWithAFraction", "1.5s", For, 1500ms},
    {"Minutes", "2m", For, 2min},
    {"MinuteFraction", "0.5m", For, 30s},
    {"MillisecondFractionToTheMicrosecond", "2.125ms", Interval, 2125us},
    {"BareIntervalInMilliseconds", "250", Interval, 250ms},
    {"BareIntervalInHexadecimal", "0xEA60", Interval, 60000ms},
    {"BareForInSeconds", "60", For, 60s},
    {"TheLeastOfTheRange", "100us", Interval, 100us},
    {"TheMostOfTheRange", "4294967295s", For, std::chrono::seconds(4294967295)},
    {"LeadingZeros", "007ms", Interval, 7ms},
};

// GoogleTest finds this through the namespace of the case's type, so a failure shows the case's
// name instead of the bytes of the struct.
void PrintTo(const DurationCase& c, std::ostream* out) {
    *out << c.name;
}

class DurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(DurationTest, ReadsTheDuration) {
    EXPECT_EQ(parseDuration(GetParam().text, GetParam().rule), GetParam().expected);
}

// GoogleTest takes only letters, digits and underscores in these names, and no name twice within a
// suite.
INSTANTIATE_TEST_SUITE_P(Durations, DurationTest, ::testing::ValuesIn(DurationCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    const char* text;
    DurationRule rule;
    const char* message;
};

// There are three kinds of refusal: text that is no duration, one finer than a microsecond
// (1.0005ms is 1000.5us), and one out of range. A bare -5 reads as a number and fails on the
// range, while -1s fails on its form. The 23 nines exceed 64 bits and must still get the range
// message. Each message quotes the text as typed.
const RefusedCase RefusedCases[] = {
    {"UnknownUnit", "5h", Interval,
     "--interval must be a duration such as 500us, 10ms, 1.5s or 2m, or a number of "
     "milliseconds, not \"5h\""},
    {"UnitAlone", "ms", Interval,
     "--interval must be a duration such as 500us, 10ms, 1.5s or 2m, or a number of "
     "milliseconds, not \"ms\""},
    {"BareFractionWithoutUnit", "1.5", For,
     "--for must be a duration such as 500us, 10ms, 1.5s or 2m, or a number of seconds, not "
     "\"1.5\""},
    {"PointWithoutFraction", "1.s", For,
     "--for must be a duration such as 500us, 10ms, 1.5s or 2m, or a number of seconds, not "
     "\"1.s\""},
    {"NegativeWithUnit", "-1s", For,
     "--for must be a duration such as 500us, 10ms, 1.5s or 2m, or a number of seconds, not "
     "\"-1s\""},
    {"BlankInside", "10 ms", Interval,
     "--interval must be a duration such as 500us, 10ms, 1.5s or 2m, or a number of "
     "milliseconds, not \"10 ms\""},
    {"FinerThanAMicrosecond", "1.0005ms", Interval,
     "--interval counts whole microseconds, not 1.0005ms"},
    {"BelowTheRange", "99us", Interval, "--interval must be between 100us and 1m, not 99us"},
    {"AboveTheRange", "1.5m", Interval, "--interval must be between 100us and 1m, not 1.5m"},
    {"BareZero", "0", For, "--for must be between 1ms and 4294967295s, not 0"},
    {"BareNegative", "-5", Interval, "--interval must be between 100us and 1m, not -5"},
    {"FarTooLarge", "99999999999999999999999s", For,
     "--for must be between 1ms and 4294967295s, not 99999999999999999999999s"},
    {"BareFarTooLarge", "99999999999999999999999", For,
     "--for must be between 1ms and 4294967295s, not 99999999999999999999999"},
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedDurationTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedDurationTest, SaysWhy) {
    try {
        parseDuration(GetParam().text, GetParam().rule);
        // Reached only if nothing was thrown. An exception of another type passes the handler
        // below and GoogleTest reports it as a failure.
        FAIL() << "taken";
    } catch (const UsageError& error) {
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Durations, RefusedDurationTest, ::testing::ValuesIn(RefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The unit is the one that gives the fewest characters without rounding: 1500ms becomes 1.5s, but
// 1001us stays, as 1.001ms is longer.
TEST(DurationText, IsTheShortestExactForm) {
    EXPECT_EQ(durationText(250us), "250us");
    EXPECT_EQ(durationText(10ms), "10ms");
    EXPECT_EQ(durationText(1500ms), "1.5s");
    EXPECT_EQ(durationText(2min), "2m");
    EXPECT_EQ(durationText(1001us), "1001us");
}

} // namespace
} // namespace tarvel::io
