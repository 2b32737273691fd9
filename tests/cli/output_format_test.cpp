// The pieces of what tarvel-io prints that a reader parses: JSON strings, ISO 8601 times and
// seconds.
#include "output_format.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tarvel::io {
namespace {

using namespace std::chrono;

struct JsonCase {
    const char* name;
    std::string text;
    std::string json;
};

const JsonCase JsonCases[] = {
    {"Plain", "/usr/lib/libZELTIX.so", R"("/usr/lib/libZELTIX.so")"},
    {"WindowsPath", R"(C:\Program Files\Tarvel\ZELTIX.dll)",
     R"("C:\\Program Files\\Tarvel\\ZELTIX.dll")"},
    {"Quotes", R"(a "b")", R"("a \"b\"")"},
    {"ControlCharacters", std::string("a\nb\tc\rd\x01") + '\0' + "e",
     R"("a\nb\tc\rd\u0001\u0000e")"},
    {"Utf8AsItIs", "/home/j\xc3\xb6rg/libZELTIX.so", "\"/home/j\xc3\xb6rg/libZELTIX.so\""},
    {"Empty", "", R"("")"},
};

void PrintTo(const JsonCase& c, std::ostream* out) {
    *out << c.name;
}

class JsonStringTest : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonStringTest, Escapes) {
    EXPECT_EQ(jsonString(GetParam().text), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(Texts, JsonStringTest, ::testing::ValuesIn(JsonCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IsoTime, IsUtcToTheMillisecondRoundedDown) {
    EXPECT_EQ(isoTime(system_clock::time_point{}), "1970-01-01T00:00:00.000Z");
    // The last microsecond of a leap day: rounding to the nearest millisecond would carry into 1
    // March, rounding down keeps .999.
    EXPECT_EQ(isoTime(sys_days{year{2024} / 2 / 29} + 23h + 59min + 59s + 999999us),
              "2024-02-29T23:59:59.999Z");
    EXPECT_EQ(isoTime(sys_days{year{2026} / 12 / 24} + 6h + 14min + 5s + 123ms),
              "2026-12-24T06:14:05.123Z");
}

TEST(SecondsText, IsToTheMillisecond) {
    EXPECT_EQ(secondsText(0ns), "0.000");
    // 59999999 ns is 59.999999 ms, cut to 59 ms rather than rounded up to 0.060.
    EXPECT_EQ(secondsText(59999999ns), "0.059");
    EXPECT_EQ(secondsText(1250ms), "1.250");
    // Seconds run on past a minute and an hour; they are not split into larger units.
    EXPECT_EQ(secondsText(3601s), "3601.000");
}

TEST(InfoJson, SaysNullForALibraryTheSystemCannotName) {
    EXPECT_EQ(formatInfo({{"", false}, 0, "1.0.0"}, OutputStyle::Json),
              R"({"library":null,"simulated":false,"boards":0,"version":"1.0.0"})"
              "\n");
    // The largest 32-bit count has to print as it is, not as -1, and the backslashes of the path
    // are doubled. The object ends in a newline, one to a line.
    EXPECT_EQ(
        formatInfo({{R"(C:\x\ZELTIX.dll)", true}, 4294967295u, "1.0.0"}, OutputStyle::Json),
        R"({"library":"C:\\x\\ZELTIX.dll","simulated":true,"boards":4294967295,"version":"1.0.0"})"
        "\n");
}

} // namespace
} // namespace tarvel::io
