// Recordings as zeltix-sim play reads them: our own VCD and CSV, standard VCD of other
// programs that names our lines, and the faults of a file, each by its line number.
#include "printed_step.h"
#include "recording.h"

#include "recorded_run.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace tarvel::recording {
namespace {
using tarvel::testing::RecordedRunCsv;
using tarvel::testing::RecordedRunVcd;

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Builds an expected level straight from the line's kind and number, so a wrong reading of a name
// such as "in3" or "IN_3" cannot also slip into what the test expects. The number is not checked
// here; a case must keep it within 0 to 15 to match a line that the reader accepts.
RecordedLevel in(int n, bool high) {
    return {{Line::Kind::IsoInput, n}, high};
}
// The kind is part of the line: lvttl(0, true) and in(0, true) stand for two different lines,
// though their numbers are the same.
RecordedLevel lvttl(int n, bool high) {
    return {{Line::Kind::Lvttl, n}, high};
}

// The steps of the recorded run, as both of our formats record it.
const std::vector<RecordedStep> OurSteps = {
    {nanoseconds(0), {in(3, false), lvttl(0, true)}},
    {microseconds(1500), {in(3, true)}},
    {microseconds(2500), {lvttl(0, false)}},
};

// One text and what must come of it. Either fault is empty, and steps, end and notes are what the
// reader must give, or fault holds the message and the three are left empty. The table fills the
// fields by position, so a field added or moved here shifts the values of the rows below.
struct RecordingCase {
    // Ends the test's name, so it must be unique in the table and hold only letters, digits and
    // underscores, as GoogleTest demands.
    const char* name;
    // Picks the parser, and with it the file name, rec.csv or rec.vcd, that notes and faults begin
    // with.
    bool csv;
    std::string text;
    // Changes at one time share a step, in the order of the file. A VCD change that repeats a
    // level is kept: LVTTL 0 is set to 1 at both #1 and #5 in the sigrok case. A CSV row gives
    // only the levels that differ from the row before, so a row at 2.5 ms that turns IN 3 on and
    // leaves LVTTL 1 high gives IN 3 alone.
    std::vector<RecordedStep> steps; // when read
    // The last time the file names, even if nothing changes there: with a timescale of 1 ms, a
    // closing #20 after a last change at #8 makes the end 20 ms.
    nanoseconds end{};
    // Compared word for word and in order. A note does not stop the reading: the names passed over
    // are listed as they were declared, and the recording is still given.
    std::vector<std::string> notes;
    std::string fault; // the whole message, when refused
};

// GoogleTest finds this by the type of its argument, so it stays in the namespace of
// RecordingCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const RecordingCase& c, std::ostream* out) {
    *out << c.name;
}

// A VCD of the given declarations, after a timescale of 1 ns, and changes.
std::string vcd(const std::string& declarations, const std::string& changes) {
    return "$timescale 1ns $end\n" + declarations + "$enddefinitions $end\n" + changes;
}

// Declares IN 3 under the identifier code !, which is why the changes below read 1! and 0!. It
// must stay above the table, since objects of one file are initialised in the order they are
// written and the table's rows copy it.
const std::string In3 = "$var wire 1 ! IN_3 $end\n";

// Rows that are read come first, then those refused. VCD times are the number after # multiplied
// by the timescale: at 10 ns, #10 is 100 ns, while #5 touches only names of no line and so gives
// no step. What is left below a nanosecond is cut off, not rounded: at 100 ps, #15 is 1500 ps and
// becomes 1 ns, and #25 becomes 2 ns. A fault's line number counts from 1 and includes blank
// lines, as in CsvShortRow, where the short row is the fourth line.
const RecordingCase RecordingCases[] = {
    {"OurVcd", false, RecordedRunVcd, OurSteps, milliseconds(3), {}, ""},
    {"OurCsv", true, RecordedRunCsv, OurSteps, milliseconds(3), {}, ""},
    {"VcdOfAnotherProgram",
     false,
     "$comment made by a simulator $end\n"
     "$timescale 10ns $end\n"
     "$scope module top $end\n"
     "$var wire 1 # clk $end\n"
     "$scope module pins $end\n"
     "$var reg 1 ! in3 $end\n"
     "$var wire 8 $ data [7:0] $end\n"
     "$var real 64 % temp $end\n"
     "$var wire 1 & \\lvttl_2 $end\n"
     "$upscope $end\n"
     "$upscope $end\n"
     "$enddefinitions $end\n"
     "$dumpvars\nx#\n0!\nbxxxxxxxx $\nr0 %\nb1 &\n$end\n"
     "#5\n1#\nb10101010 $\nr1.5 %\n"
     "#10\n0#\n1!\n$comment a note in the changes $end\n"
     "#20\nb0 &\n",
     {{nanoseconds(0), {in(3, false), lvttl(2, true)}},
      {nanoseconds(100), {in(3, true)}},
      {nanoseconds(200), {lvttl(2, false)}}},
     nanoseconds(200),
     {"rec.vcd: passing over 3 names of no line of the board: clk, data, temp"},
     ""},
    // As libsigrok 0.5.2 writes it (sigrok-cli -O vcd, channels named IN_3 and LVTTL_0): the
    // changes on the line of their time, no $dumpvars.
    {"VcdAsSigrokWritesIt",
     false,
     "$date Fri Dec 25 06:08:49 2026 $end\n$version libsigrok 0.5.2 $end\n"
     "$comment\n  Acquisition with 2/13 channels at 1 kHz\n$end\n$timescale 1 ms $end\n"
     "$scope module libsigrok $end\n$var wire 1 ! IN_3 $end\n$var wire 1 \" LVTTL_0 $end\n"
     "$upscope $end\n$enddefinitions $end\n#0 1! 0\"\n#1 0! 1\"\n#5 1\"\n#8 0!\n#20\n",
     {{milliseconds(0), {in(3, true), lvttl(0, false)}},
      {milliseconds(1), {in(3, false), lvttl(0, true)}},
      {milliseconds(5), {lvttl(0, true)}},
      {milliseconds(8), {in(3, false)}}},
     milliseconds(20),
     {},
     ""},
    {"VcdOneLineInTwoScopesByOneCode",
     false,
     "$timescale 1 ms $end\n$scope module a $end\n$var wire 1 ! IN_3 $end\n$upscope $end\n"
     "$scope module b $end\n$var wire 1 ! in3 $end\n$upscope $end\n$enddefinitions $end\n"
     "#0\n1!\n",
     {{nanoseconds(0), {in(3, true)}}},
     nanoseconds(0),
     {},
     ""},
    {"VcdVectorsOfOneBitAndABitSelect",
     false,
     vcd("$var wire 1 ! IN_15 [0] $end\n", "#0\nb0 !\n#7\nb01 !\n#8\nB1 !\n"),
     {{nanoseconds(0), {in(15, false)}},
      {nanoseconds(7), {in(15, true)}},
      {nanoseconds(8), {in(15, true)}}},
     nanoseconds(8),
     {},
     ""},
    {"VcdChangesBeforeTheFirstTimeAreAtTheStart",
     false,
     vcd(In3, "1!\n#4\n0!\n1!\n"),
     {{nanoseconds(0), {in(3, true)}}, {nanoseconds(4), {in(3, false), in(3, true)}}},
     nanoseconds(4),
     {},
     ""},
    {"VcdDumpoffStandsForNoChange",
     false,
     vcd(In3, "#0\n1!\n#5\n$dumpoff\nx!\n$end\n#6\n"),
     {{nanoseconds(0), {in(3, true)}}},
     nanoseconds(6),
     {},
     ""},
    {"VcdPicosecondsDropWhatIsShorterThanANanosecond",
     false,
     "$timescale 100 ps $end\n" + In3 + "$enddefinitions $end\n#0\n0!\n#15\n1!\n#25\n",
     {{nanoseconds(0), {in(3, false)}}, {nanoseconds(1), {in(3, true)}}},
     nanoseconds(2),
     {},
     ""},
    {"VcdSeconds",
     false,
     "$timescale\n  1 s\n$end\n" + In3 + "$enddefinitions $end\n#2\n1!\n",
     {{std::chrono::seconds(2), {in(3, true)}}},
     std::chrono::seconds(2),
     {},
     ""},
    {"VcdWithoutATimescale",
     false,
     In3 + "$enddefinitions $end\n#3\n1!\n",
     {{nanoseconds(3), {in(3, true)}}},
     nanoseconds(3),
     {"rec.vcd: it gives no $timescale; its times are taken as nanoseconds"},
     ""},
    {"CsvOfASpreadsheet",
     true,
     "\"Time_ms\", \"in 3\", \"clock\", \"LVTTL 1\"\r\n"
     "0, off, 1, high\r\n"
     "\r\n"
     "2.5, ON, 0, High\r\n"
     "10, on, 1, LOW\r\n",
     {{nanoseconds(0), {in(3, false), lvttl(1, true)}},
      {microseconds(2500), {in(3, true)}},
      {milliseconds(10), {lvttl(1, false)}}},
     milliseconds(10),
     {"rec.csv: passing over 1 name of no line of the board: clock"},
     ""},
    {"CsvNanosecondsAndAHeaderAlone", true, "time_ns,IN0\n", {}, nanoseconds(0), {}, ""},

    {"VcdLineNotOnTheBoard",
     false,
     vcd("$var wire 1 ! IN_16 $end\n", "#0\n1!\n"),
     {},
     {},
     {},
     "rec.vcd:2: there is no line IN 16: the isolated inputs are IN 0 to IN 15"},
    {"VcdTimeGoesBack",
     false,
     vcd(In3, "#10\n1!\n#5\n0!\n"),
     {},
     {},
     {},
     "rec.vcd:6: the time goes back, to #5 after #10"},
    {"VcdUnknownLevel",
     false,
     vcd(In3, "#0\nx!\n"),
     {},
     {},
     {},
     "rec.vcd:5: IN 3 is given x, not 0 or 1; the board drives a line to 0 or 1"},
    {"VcdUndrivenVector",
     false,
     vcd(In3, "#0\nbz !\n"),
     {},
     {},
     {},
     "rec.vcd:5: IN 3 is given z, not 0 or 1; the board drives a line to 0 or 1"},
    {"VcdRealForALine",
     false,
     vcd(In3, "#0\nr1 !\n"),
     {},
     {},
     {},
     "rec.vcd:5: IN 3 is given the real number 1; a line is 0 or 1"},
    {"VcdWideLine",
     false,
     vcd("$var wire 4 ! LVTTL_0 $end\n", ""),
     {},
     {},
     {},
     "rec.vcd:2: LVTTL 0 is declared 4 bits wide; a line is 1 bit"},
    {"VcdLineTwice",
     false,
     vcd(In3 + "$var wire 1 \" in3 $end\n", ""),
     {},
     {},
     {},
     "rec.vcd:3: IN 3 is given a second time, as \"in3\"; the first was at line 2"},
    {"VcdOneCodeForTwoLines",
     false,
     vcd(In3 + "$var wire 1 ! IN_4 $end\n", ""),
     {},
     {},
     {},
     "rec.vcd:3: the identifier code ! of IN_4 was declared before for another line"},
    {"VcdUndeclaredCode",
     false,
     vcd(In3, "#0\n1?\n"),
     {},
     {},
     {},
     "rec.vcd:5: no $var declares the identifier code ?"},
    {"VcdValueWithoutCode",
     false,
     vcd(In3, "#0\n1\n"),
     {},
     {},
     {},
     "rec.vcd:5: the value 1 has no identifier code"},
    {"VcdFractionalTime",
     false,
     vcd(In3, "#1.5\n"),
     {},
     {},
     {},
     "rec.vcd:4: \"#1.5\" is no time; a time is # and a whole number"},
    {"VcdStrayWord",
     false,
     vcd(In3, "#0\nhello\n"),
     {},
     {},
     {},
     "rec.vcd:5: \"hello\" is neither a time (#N), a value change (1!, b1 !) nor a $dumpvars, "
     "$dumpall, $dumpon, $dumpoff or $comment"},
    {"VcdTimescaleOfThree",
     false,
     "$timescale 3 ns $end\n",
     {},
     {},
     {},
     "rec.vcd:1: the $timescale must be 1, 10 or 100 of s, ms, us, ns, ps or fs, not \"3ns\""},
    {"VcdTimescaleInMinutes",
     false,
     "$timescale 1 min $end\n",
     {},
     {},
     {},
     "rec.vcd:1: the $timescale must be 1, 10 or 100 of s, ms, us, ns, ps or fs, not \"1min\""},
    {"VcdUnclosedComment",
     false,
     "$timescale 1 ns $end\n$comment\nnever ended\n",
     {},
     {},
     {},
     "rec.vcd:2: $comment is not closed by $end"},
    {"VcdShortVar",
     false,
     "$var wire 1 ! $end\n",
     {},
     {},
     {},
     "rec.vcd:1: a $var gives its type, size, identifier code and name"},
    {"VcdNoDefinitionsEnd",
     false,
     In3,
     {},
     {},
     {},
     "rec.vcd: it has no $enddefinitions, so it is no value change dump"},
    {"VcdEmpty",
     false,
     "",
     {},
     {},
     {},
     "rec.vcd: it has no $enddefinitions, so it is no value change dump"},
    {"VcdNoLineOfTheBoard",
     false,
     vcd("$var wire 1 ! clk $end\n", "#0\n1!\n"),
     {},
     {},
     {},
     "rec.vcd: it names none of the board's lines, IN_0 to IN_15 and LVTTL_0 to LVTTL_3"},
    {"VcdNotAVcd",
     false,
     "time,IN_3\n0,1\n",
     {},
     {},
     {},
     "rec.vcd:1: \"time,IN_3\" is no declaration; a declaration is $var, $scope, $upscope, "
     "$timescale, $date, $version or $comment, and $enddefinitions ends them"},

    {"CsvNoTimeColumn",
     true,
     "IN_3,time\n1,0\n",
     {},
     {},
     {},
     "rec.csv:1: the first column must be the time, \"time\" in seconds or \"time_ms\", "
     "\"time_us\" or \"time_ns\", not \"IN_3\""},
    {"CsvLineNotOnTheBoard",
     true,
     "time,LVTTL_4\n0,1\n",
     {},
     {},
     {},
     "rec.csv:1: there is no line LVTTL 4: the LVTTL lines are LVTTL 0 to LVTTL 3"},
    {"CsvLineTwice",
     true,
     "time,IN_3,IN3\n",
     {},
     {},
     {},
     "rec.csv:1: IN 3 is given a second time, as \"IN3\"; the first was at line 1"},
    {"CsvShortRow",
     true,
     "time,IN_3,IN_4\n0,1,0\n\n1,1\n",
     {},
     {},
     {},
     "rec.csv:4: it has 2 fields, and the header 3"},
    {"CsvBadTime",
     true,
     "time,IN_3\n0,1\n1e-3,0\n",
     {},
     {},
     {},
     "rec.csv:3: the time must be a number of seconds, such as 0.25, not \"1e-3\""},
    {"CsvNegativeTime",
     true,
     "time_us,IN_3\n-1,1\n",
     {},
     {},
     {},
     "rec.csv:2: the time must be a number of microseconds, such as 0.25, not \"-1\""},
    {"CsvTimeGoesBack",
     true,
     "time,IN_3\n0.5,1\n0.25,0\n",
     {},
     {},
     {},
     "rec.csv:3: the time goes back, to 0.25 after 0.5"},
    {"CsvBadLevel",
     true,
     "time,IN_3\n0,x\n",
     {},
     {},
     {},
     "rec.csv:2: the level of IN 3 must be 1 or 0, on or off, high or low, not \"x\""},
    {"CsvNoLineOfTheBoard",
     true,
     "time,clock\n0,1\n",
     {},
     {},
     {},
     "rec.csv: it names none of the board's lines, IN_0 to IN_15 and LVTTL_0 to LVTTL_3"},
    {"CsvEmpty",
     true,
     "\n\n",
     {},
     {},
     {},
     "rec.csv: it is empty; a recording starts with a header such as time,IN_3,LVTTL_0"},
};

// Holds nothing of its own; it gives TEST_P a name to hang the cases on and GetParam its type.
class RecordingTest : public ::testing::TestWithParam<RecordingCase> {};

TEST_P(RecordingTest, IsReadWholeOrRefusedWithItsLine) {
    const RecordingCase& c = GetParam();
    std::istringstream text(c.text);
    // Both outcomes are checked whichever one was expected. A text wrongly read fails on the fault
    // comparison, and one wrongly refused fails in the handler, where its message is compared with
    // an empty string. An exception of another type is not caught here and GoogleTest reports it
    // as a failure.
    try {
        const Recording read = c.csv ? parseCsv(text, "rec.csv") : parseVcd(text, "rec.vcd");
        // An EXPECT and not an ASSERT, so that a text read by mistake also shows the steps, end
        // and notes it gave.
        EXPECT_EQ(c.fault, "") << "read, but should have been refused";
        // A mismatch is printed through PrintTo of printed_step.h, as times in nanoseconds with
        // each line's name and level; that include is needed for readable failures.
        EXPECT_EQ(read.steps, c.steps);
        EXPECT_EQ(read.end, c.end);
        EXPECT_EQ(read.notes, c.notes);
    } catch (const RecordingError& fault) {
        // The whole message is compared, so rewording a fault in the reader means changing its row
        // too. The std::string on one side makes this a comparison of text, not of pointers.
        EXPECT_EQ(fault.what(), c.fault);
    }
}

// Without this function GoogleTest would number the cases; with it a single one can be picked by
// name, as in Files/RecordingTest.IsReadWholeOrRefusedWithItsLine/CsvBadTime.
INSTANTIATE_TEST_SUITE_P(Files, RecordingTest, ::testing::ValuesIn(RecordingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only names are given here, and the test makes no such files. The reader's rule differs from the
// writer's, which goes by the ending of the whole name and so takes a bare .csv as CSV.
TEST(RecordingNameTest, TellsTheKindByItsEndingInAnyCase) {
    EXPECT_TRUE(isRecordingName("run.vcd"));
    // The dot in the folder's name must not be taken for the start of the extension.
    EXPECT_TRUE(isRecordingName("dir.x/RUN.CSV"));
    // Only the last extension counts, here .gz.
    EXPECT_FALSE(isRecordingName("run.vcd.gz"));
    EXPECT_FALSE(isRecordingName("vcd"));
    EXPECT_FALSE(isRecordingName(".vcd")); // a hidden file's name, with no extension
}

#ifndef _WIN32
// A read that fails on the way, as a disk's or a network share's may: the file named, and the
// system's reason, not the library's words.
TEST(ReadRecordingTest, AReadThatFailsNamesTheFileAndWhy) {
    // Inside namespace tarvel, testing:: means tarvel::testing, the project's own helpers;
    // GoogleTest's namespace needs the leading :: used above.
    const testing::TempDir dir;
    // The link carries the .vcd ending because /proc/self/mem has no extension of its own to tell
    // a recording by.
    const std::filesystem::path link = dir.path() / "run.vcd";
    // A process may open its own memory through this path, but reading from offset 0 fails with
    // EIO, as nothing is mapped at address 0. So the opening succeeds and the failure comes in the
    // middle of the reading.
    std::filesystem::create_symlink("/proc/self/mem", link);
    try {
        readRecording(link);
        // Reached only when nothing was thrown; without it, a read that quietly gave an empty
        // recording would pass.
        ADD_FAILURE() << "read";
    } catch (const RecordingError& error) {
        // The path expected is the link's, as it was passed in, not that of the target behind it.
        // The reason is the system's text for EIO.
        EXPECT_EQ(std::string(error.what()),
                  "cannot read the recording \"" + link.string() + "\": Input/output error");
    }
}
#endif

} // namespace
} // namespace tarvel::recording
