// A recording's format by its file's name: the one the writer writes, VCD unless the name ends
// in .csv, and the files the reader takes, by their extension.
#include "recording.h"
#include "recording_format.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

namespace tarvel::recording {
namespace {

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

TEST(RecordingNameTest, TellsTheKindByItsEndingInAnyCase) {
    EXPECT_TRUE(isRecordingName("run.vcd"));
    EXPECT_TRUE(isRecordingName("dir.x/RUN.CSV"));
    EXPECT_FALSE(isRecordingName("run.vcd.gz"));
    EXPECT_FALSE(isRecordingName("vcd"));
    EXPECT_FALSE(isRecordingName(".vcd")); // a hidden file, of no extension
}

} // namespace
} // namespace tarvel::recording
