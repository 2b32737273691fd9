// The rules the tools share for their command lines: how a number is judged, and that output
// which cannot be written makes the run fail.
#include "command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

namespace tarvel {
namespace {

// One row of the table below. The maximum is inclusive, and a row has either a value or a message,
// never both.
struct NumberCase {
    const char* name;
    const char* text;
    std::uint64_t max;
    std::optional<std::uint64_t> value; // none when refused
    const char* says;                   // for a refused one, its whole message
};

// Refusals come in two kinds. Text with a number's form but outside 0 to max gets the range
// message, however long it is: 18446744073709551616 is 2^64, one more than std::uint64_t holds,
// and must not wrap round to 0 and be accepted. Text without that form gets the other message,
// which quotes it. A minus sign belongs to the form, so "-0" gives 0 and "-1" is out of range, but
// a plus sign does not.
const NumberCase NumberCases[] = {
    {"Decimal", "42", 100, 42, ""},
    {"Zero", "0", 0, 0, ""},
    {"LeadingZeros", "007", 100, 7, ""},
    {"Hexadecimal", "0xA5c3", 0xFFFF, 0xA5C3, ""},
    {"UpperCasePrefix", "0X10", 0xFFFF, 16, ""},
    {"TheMaximum", "4294967295", 4294967295u, 4294967295u, ""},
    {"NegativeZero", "-0", 15, 0, ""},
    {"OneTooMany", "16", 15, std::nullopt, "the line must be between 0 and 15, not 16"},
    {"Negative", "-1", 15, std::nullopt, "the line must be between 0 and 15, not -1"},
    {"NegativeHexadecimal", "-0x1", 15, std::nullopt,
     "the line must be between 0 and 15, not -0x1"},
    {"PastSixtyFourBits", "18446744073709551616", 4294967295u, std::nullopt,
     "the line must be between 0 and 4294967295, not 18446744073709551616"},
    {"HexadecimalPastSixtyFourBits", "0x10000000000000000", 15, std::nullopt,
     "the line must be between 0 and 15, not 0x10000000000000000"},
    {"FarPastSixtyFourBitsAndNegative", "-99999999999999999999999", 15, std::nullopt,
     "the line must be between 0 and 15, not -99999999999999999999999"},
    {"Empty", "", 15, std::nullopt,
     "the line must be a number, decimal or 0x hexadecimal, not \"\""},
    {"SignAlone", "-", 15, std::nullopt,
     "the line must be a number, decimal or 0x hexadecimal, not \"-\""},
    {"PrefixAlone", "0x", 15, std::nullopt,
     "the line must be a number, decimal or 0x hexadecimal, not \"0x\""},
    {"PlusSign", "+1", 15, std::nullopt,
     "the line must be a number, decimal or 0x hexadecimal, not \"+1\""},
    {"TrailingGarbage", "12abc", 100, std::nullopt,
     "the line must be a number, decimal or 0x hexadecimal, not \"12abc\""},
    {"HexDigitsWithoutPrefix", "ff", 255, std::nullopt,
     "the line must be a number, decimal or 0x hexadecimal, not \"ff\""},
    {"Blank", " 1", 15, std::nullopt,
     "the line must be a number, decimal or 0x hexadecimal, not \" 1\""},
    {"Fraction", "1.5", 15, std::nullopt,
     "the line must be a number, decimal or 0x hexadecimal, not \"1.5\""},
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of the bytes of the struct.
void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << c.name;
}

class NumberArgumentTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberArgumentTest, IsJudgedAsEveryToolJudgesIt) {
    std::string error;
    const auto value = numberArgument(GetParam().text, GetParam().max, "the line", error);
    EXPECT_EQ(value, GetParam().value);
    // Compared for accepted numbers too, whose message must stay empty.
    EXPECT_EQ(error, GetParam().says);
}

// The case's name ends the test's name, so it must be unique in the table and hold no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Numbers, NumberArgumentTest, ::testing::ValuesIn(NumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Has no buffer of its own, so the first character written goes straight to overflow, whose
// end-of-file answer puts the stream into a failed state.
class RefusingOutput : public std::streambuf {
protected:
    int_type overflow(int_type /*c*/) override { return traits_type::eof(); }
};

TEST(FinishOutputTest, KeepsTheStatusWhenEverythingWasWritten) {
    std::ostringstream out;
    std::ostringstream err;
    out << "said\n";
    // A status other than success goes in, so that a finishOutput which always answered
    // ExitSuccess would be caught.
    EXPECT_EQ(finishOutput(out, err, "tool", ExitUsage), ExitUsage);
    EXPECT_EQ(err.str(), "");
}

TEST(FinishOutputTest, LostOutputFailsTheRunAndSaysSo) {
    RefusingOutput refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    out << "lost\n";
    // Success goes in here, so ExitFailure can come only from the lost output.
    EXPECT_EQ(finishOutput(out, err, "tool", ExitSuccess), ExitFailure);
    // Searching backwards from position 0 can match only at the start, so this checks a prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(err.str().rfind("tool: cannot write to standard output", 0), 0u) << err.str();
}

} // namespace
} // namespace tarvel
