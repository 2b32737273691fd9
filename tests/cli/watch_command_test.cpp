// What watch prints of each change: its edge, the edges asked for, the user's own template,
// first values left out; and how it ends: --for and --changes together, a reader gone.
#include "change_template.h"
#include "io_tool_fixture.h"
#include "usage_error.h"

#include <cerrno>
#include <ostream>
#include <streambuf>

namespace tarvel::io {
namespace {

using namespace std::chrono_literals;

struct OutputCase {
    const char* name;
    std::vector<std::string> args;
    std::string out;
};

// IN 3 rises at the second poll, falls at the fourth and rises again at the fifth; LVTTL 1
// rises at the third. Polls every 10 ms.
const OutputCase OutputCases[] = {
    {"EveryEdgeNamed",
     {"watch", "IN3", "LVTTL1", "--changes", "4"},
     "0.000 IN 3: 0 initial\n0.000 LVTTL 1: 0 initial\n0.010 IN 3: 1 rising\n"
     "0.020 LVTTL 1: 1 rising\n0.030 IN 3: 0 falling\n0.040 IN 3: 1 rising\n"},
    {"RisingOnly",
     {"watch", "IN3", "--edge", "rising", "--changes", "2"},
     "0.000 IN 3: 0 initial\n0.010 IN 3: 1 rising\n0.040 IN 3: 1 rising\n"},
    {"FallingOnlyWithoutFirstValues",
     {"watch", "IN3", "LVTTL1", "--edge=falling", "--no-initial", "--changes", "1"},
     "0.030 IN 3: 0 falling\n"},
    {"TheUsersTemplate",
     {"watch", "IN3", "--format", "{name}={value} {edge} at {elapsed}s {{{utc}}}", "--changes",
      "1"},
     "IN_3=0 initial at 0.000s {2026-12-24T06:14:00.000Z}\n"
     "IN_3=1 rising at 0.010s {2026-12-24T06:14:00.010Z}\n"},
    {"TheTemplateInLocalTime",
     {"watch", "IN3", "--no-initial", "--format", "{local} {line}", "--changes", "1"},
     "2026-12-24T07:14:00.010+01:00 IN 3\n"},
    {"ForEndsBeforeTheChanges",
     {"watch", "IN3", "--changes", "3", "--for", "25ms"},
     "0.000 IN 3: 0 initial\n0.010 IN 3: 1 rising\n"},
    {"ChangesEndBeforeTheFor",
     {"watch", "IN3", "--changes", "1", "--for", "1.5s"},
     "0.000 IN 3: 0 initial\n0.010 IN 3: 1 rising\n"},
};

void PrintTo(const OutputCase& c, std::ostream* out) {
    *out << c.name;
}

class WatchOutputTest : public IoToolTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(WatchOutputTest, PrintsWhatWasAskedFor) {
    const ScopedTimeZone berlin("CET-1");
    scriptReads({0x0000, 0x0008, 0x0008, 0x0000, 0x0008}, {0x00, 0x00, 0x02});
    const ToolRun result = run(GetParam().args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Watch, WatchOutputTest, ::testing::ValuesIn(OutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With --for and --changes, the time is what ends it: exactly at its end.
TEST_F(IoToolTest, WatchForAndChangesEndsAtTheTimeWhenTheChangesDoNotCome) {
    const ToolRun result = run({"watch", "IN3", "--changes", "1", "--for", "1.5s"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(clock_.now() - FakeWatchClock::Start, std::chrono::milliseconds(1500));
}

// A reader that has gone, told by the system before a poll, ends the watch before that poll
// and without a word: nothing changed, so nothing was written that could have failed.
TEST_F(IoToolTest, WatchEndsBeforeThePollAfterItsReaderWent) {
    int asked = 0;
    outputGone_ = [&] {
        return ++asked > 3;
    };
    const ToolRun result = run({"watch", "LVTTL3"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(board_.calls.size(), 1u + 3u); // the count, then three polls
    EXPECT_EQ(clock_.now() - FakeWatchClock::Start, std::chrono::milliseconds(20));
}

// Output that says its reader went (EPIPE), as a pipe does, ends the watch quietly.
class ReaderGoneBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override {
        errno = EPIPE;
        return traits_type::eof();
    }
};

TEST_F(IoToolTest, WatchEndsQuietlyWhenAWriteFindsItsReaderGone) {
    ReaderGoneBuffer gone;
    std::ostream out(&gone);
    const ToolRun result = runWith({"watch", "IN 3"}, out);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
}

struct TemplateRefusal {
    const char* name;
    const char* pattern;
    const char* why;
};

const TemplateRefusal TemplateRefusals[] = {
    {"UnknownField", "{line} {colour}", "no field {colour}"},
    {"OpenBrace", "{line", "a { without its }"},
    {"CloseBrace", "line}", "a } without its {"},
    {"EmptyField", "{}", "no field {}"},
};

void PrintTo(const TemplateRefusal& c, std::ostream* out) {
    *out << c.name;
}

class TemplateRefusalTest : public ::testing::TestWithParam<TemplateRefusal> {};

TEST_P(TemplateRefusalTest, NamesTheFault) {
    try {
        checkChangeTemplate(GetParam().pattern);
        FAIL() << "taken";
    } catch (const UsageError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(std::string(": ") + GetParam().why + "; the fields are {line}"),
                  std::string::npos)
            << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateRefusalTest, ::testing::ValuesIn(TemplateRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvel::io
