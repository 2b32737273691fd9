// What the writer writes, read back by the reader, in both formats: the same lines, the same
// changes at the same times and the same end, for recordings of every shape that record makes.
#include "file_formats.h"
#include "printed_step.h"
#include "recording.h"
#include "recording_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace tarvel::recording {

// Where GoogleTest looks for it, beside the type.
void PrintTo(RecordingKind kind, std::ostream* out) {
    *out << (kind == RecordingKind::Csv ? "Csv" : "Vcd");
}

namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::seconds;

Line in(int n) {
    return {Line::Kind::IsoInput, n};
}
Line lvttl(int n) {
    return {Line::Kind::Lvttl, n};
}

// A poll that saw a change, with every value then.
struct Poll {
    RecordTime time;
    std::vector<bool> values;
};

struct RoundTripCase {
    const char* name;
    std::vector<Line> lines;
    std::vector<bool> first;
    std::vector<Poll> polls;
    RecordTime end;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << c.name;
}

// The twenty lines, those of an even number high and the others low, or the other way round.
std::vector<bool> alternating(bool evenHigh) {
    const std::vector<Line> lines = allLines();
    std::vector<bool> values(lines.size());
    std::transform(lines.begin(), lines.end(), values.begin(),
                   [&](const Line& line) { return (line.number % 2 == 0) == evenHigh; });
    return values;
}

const RoundTripCase RoundTripCases[] = {
    {"OneLine", {in(3)}, {false}, {{milliseconds(1) + RecordTime(500), {true}}}, milliseconds(3)},
    {"SeveralLines",
     {in(0), in(15), lvttl(2)},
     {false, true, false},
     {{RecordTime(10), {true, true, false}},
      {RecordTime(20), {true, false, true}},
      {RecordTime(30), {false, true, true}}},
     seconds(1)},
    {"NoChangeAfterTheFirstValues", {in(3), lvttl(0)}, {true, false}, {}, seconds(5)},
    {"EndedWhereItStarted", {in(3)}, {true}, {}, RecordTime(0)},
    // Past a second and its fraction's carry, and past what 32 bits of microseconds hold.
    {"ChangesAtSeveralTimes",
     {in(7), lvttl(1)},
     {false, false},
     {{RecordTime(1), {true, false}},
      {RecordTime(999'999), {true, true}},
      {seconds(1), {false, true}},
      {seconds(1) + RecordTime(1), {false, false}},
      {hours(2), {true, false}}},
     hours(2) + RecordTime(1)},
    {"ChangeAtTheVeryEnd",
     {in(3), in(4)},
     {false, false},
     {{milliseconds(1), {true, false}}, {milliseconds(2), {true, true}}},
     milliseconds(2)},
    {"AllTwentyLines",
     allLines(),
     alternating(true),
     {{milliseconds(1), alternating(false)}},
     milliseconds(4)},
    {"LvttlLines",
     {lvttl(0), lvttl(1), lvttl(2), lvttl(3)},
     {true, true, false, false},
     {{RecordTime(250), {false, true, false, true}},
      {RecordTime(500), {false, false, false, true}}},
     RecordTime(750)},
};

// The recording as the writer writes it to a file of that kind.
std::string written(const RoundTripCase& c, RecordingKind kind) {
    const auto format =
        recordingFormatFor(kind == RecordingKind::Csv ? "run.csv" : "run.vcd", "1.0.0");
    std::ostringstream out;
    format->begin(out, c.lines, c.first, std::chrono::system_clock::time_point(hours(500'000)));
    std::vector<bool> before = c.first;
    for (const Poll& poll : c.polls) {
        std::vector<bool> changed;
        for (std::size_t i = 0; i < before.size(); ++i) {
            changed.push_back(poll.values[i] != before[i]);
        }
        format->change(out, poll.time, poll.values, changed);
        before = poll.values;
    }
    format->end(out, c.end, before);
    return out.str();
}

// What the reader should give: every line at 0, then at each poll the lines that changed, in
// the order of the lines.
std::vector<RecordedStep> expectedSteps(const RoundTripCase& c) {
    std::vector<RecordedStep> steps(1);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        steps[0].levels.push_back({c.lines[i], c.first[i]});
    }
    std::vector<bool> before = c.first;
    for (const Poll& poll : c.polls) {
        RecordedStep step{poll.time, {}};
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            if (poll.values[i] != before[i]) {
                step.levels.push_back({c.lines[i], poll.values[i]});
            }
        }
        steps.push_back(step);
        before = poll.values;
    }
    return steps;
}

class RoundTripTest : public ::testing::TestWithParam<std::tuple<RoundTripCase, RecordingKind>> {};

TEST_P(RoundTripTest, ReadsBackTheLinesTheChangesAndTheEnd) {
    const auto& [c, kind] = GetParam();
    const std::string text = written(c, kind);
    std::istringstream file(text);
    try {
        const Recording read =
            kind == RecordingKind::Csv ? parseCsv(file, "run.csv") : parseVcd(file, "run.vcd");
        EXPECT_EQ(read.steps, expectedSteps(c)) << text;
        EXPECT_EQ(read.end, c.end) << text;
        EXPECT_EQ(read.notes, std::vector<std::string>()) << text;
    } catch (const RecordingError& fault) {
        ADD_FAILURE() << "refused: " << fault.what() << '\n' << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Recordings, RoundTripTest,
                         ::testing::Combine(::testing::ValuesIn(RoundTripCases),
                                            ::testing::Values(RecordingKind::Vcd,
                                                              RecordingKind::Csv)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    ::testing::PrintToString(std::get<1>(info.param));
                         });

} // namespace
} // namespace tarvel::recording
