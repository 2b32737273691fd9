// The writer: the recorded run that the readers' and play's tests read, written byte for byte
// as record writes it, and the format chosen by the file's name, VCD unless it ends in .csv.
#include "recording_format.h"

#include "recorded_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <sstream>
#include <string>

namespace tarvel::recording {
namespace {

using tarvel::testing::RecordedRunCsv;
using tarvel::testing::RecordedRunVcd;

struct WrittenCase {
    const char* name;
    const char* fileName;
    const char* start; // of what the writer writes
};

void PrintTo(const WrittenCase& c, std::ostream* out) {
    *out << c.name;
}

const WrittenCase WrittenCases[] = {
    {"Vcd", "run.vcd", "$date "},
    {"Csv", "run.csv", "time,IN_3\n"},
    {"CsvInAnyCase", "dir.x/RUN.Csv", "time,IN_3\n"},
    // The whole name's ending, extension or not.
    {"CsvNamedByItsEndingAlone", ".csv", "time,IN_3\n"},
    {"CsvCompressed", "run.csv.gz", "$date "},
    {"InAFolderOfCsv", "dir.csv/run", "$date "},
    {"NoEnding", "run", "$date "},
};

class WrittenFormatTest : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(WrittenFormatTest, IsCsvOnlyForANameEndingInCsv) {
    const auto format = recordingFormatFor(GetParam().fileName, "1.0.0");
    std::ostringstream out;
    format->begin(out, {{Line::Kind::IsoInput, 3}}, {true}, {});
    EXPECT_EQ(out.str().rfind(GetParam().start, 0), 0u) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Names, WrittenFormatTest, ::testing::ValuesIn(WrittenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The run of recorded_run.h: IN 3 and LVTTL 0 polled from 06:00 UTC on Christmas Day.
std::string recordedRun(const char* fileName) {
    using namespace std::chrono;
    const auto format = recordingFormatFor(fileName, "1.0.0");
    std::ostringstream out;
    const std::vector<Line> lines = {{Line::Kind::IsoInput, 3}, {Line::Kind::Lvttl, 0}};
    format->begin(out, lines, {false, true}, sys_days(year(2026) / December / 25) + hours(6));
    format->change(out, microseconds(1500), {true, true}, {true, false});
    format->change(out, microseconds(2500), {true, false}, {false, true});
    format->end(out, milliseconds(3), {true, false});
    return out.str();
}

TEST(WriterTest, WritesTheRecordedRunAsVcd) {
    EXPECT_EQ(recordedRun("run.vcd"), RecordedRunVcd);
}

TEST(WriterTest, WritesTheRecordedRunAsCsv) {
    EXPECT_EQ(recordedRun("run.csv"), RecordedRunCsv);
}

} // namespace
} // namespace tarvel::recording
