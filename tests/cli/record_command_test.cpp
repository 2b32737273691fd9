// record on the fake board and a clock of the test's own: the VCD and CSV it writes, byte for
// byte; each change once at the time of its poll; a whole file with its end when stopped; the
// file put in place only at the end; and what it says of late polls.
#include "io_tool_fixture.h"
#include "temp_dir.h"

#include <filesystem>
#include <fstream>
#include <ostream>

namespace tarvel::io {
namespace {

using namespace std::chrono_literals;

class RecordTest : public IoToolTest {
protected:
    // The names in the folder, the recording's included.
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        std::transform(std::filesystem::directory_iterator(folder_),
                       std::filesystem::directory_iterator(), std::back_inserter(names),
                       [](const auto& entry) { return entry.path().filename().string(); });
        std::sort(names.begin(), names.end());
        return names;
    }

    const testing::TempDir dir_;
    const std::filesystem::path& folder_ = dir_.path();
};

constexpr const char* VcdHeader = "$date 2026-12-24T06:14:00.000Z $end\n"
                                  "$version tarvel-io " TARVEL_IO_VERSION " $end\n"
                                  "$timescale 1 us $end\n"
                                  "$scope module tarvel $end\n"
                                  "$var wire 1 ! IN_3 $end\n"
                                  "$var wire 1 \" LVTTL_0 $end\n"
                                  "$upscope $end\n"
                                  "$enddefinitions $end\n";

struct FormatCase {
    const char* name;
    const char* file;
    std::vector<std::string> options;
    std::optional<int> stopAtWait;
    std::string recording;
    std::string said;
};

// IN 3 rises at the third poll and falls at the fifth; LVTTL 0 rises at the fifth as well.
const FormatCase FormatCases[] = {
    {"ValueChangeDump",
     "run.vcd",
     {"--for", "100ms"},
     {},
     std::string(VcdHeader) +
         "#0\n$dumpvars\n0!\n0\"\n$end\n#20000\n1!\n#40000\n0!\n1\"\n#100000\n",
     "recorded 3 changes of 2 lines in 0.100 s to "},
    {"ValueChangeDumpStoppedByCtrlC",
     "run.vcd",
     {},
     6,
     std::string(VcdHeader) + "#0\n$dumpvars\n0!\n0\"\n$end\n#20000\n1!\n#40000\n0!\n1\"\n#50000\n",
     "recorded 3 changes of 2 lines in 0.050 s to "},
    // The interval is what a microsecond time counts, not a millisecond one.
    {"ValueChangeDumpAtAFineInterval",
     "run.VCD",
     {"--for", "1ms", "--interval", "250us"},
     {},
     std::string(VcdHeader) + "#0\n$dumpvars\n0!\n0\"\n$end\n#500\n1!\n#1000\n",
     "recorded 1 changes of 2 lines in 0.001 s to "},
    {"CommaSeparated",
     "run.csv",
     {"--for", "0.1s"},
     {},
     "time,IN_3,LVTTL_0\n0.000000,0,0\n0.020000,1,0\n0.040000,0,1\n0.100000,0,1\n",
     "recorded 3 changes of 2 lines in 0.100 s to "},
    {"CommaSeparatedStoppedAtAChange",
     "RUN.CSV",
     {},
     3,
     "time,IN_3,LVTTL_0\n0.000000,0,0\n0.020000,1,0\n",
     "recorded 1 changes of 2 lines in 0.020 s to "},
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.name;
}

class RecordFormatTest : public RecordTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(RecordFormatTest, WritesEachChangeOnceAndTheEnd) {
    scriptReads({0x0000, 0x0000, 0x0008, 0x0008, 0x0000}, {0x00, 0x00, 0x00, 0x00, 0x01});
    clock_.stopAtWait = GetParam().stopAtWait;
    const std::filesystem::path file = folder_ / GetParam().file;
    std::vector<std::string> args = {"record", file.string(), "IN_3", "LVTTL0"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());

    const ToolRun result = run(args);

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(testing::readFile(file), GetParam().recording);
    EXPECT_NE(result.err.find("tarvel-io: " + GetParam().said + file.string() + "; 0 of "),
              std::string::npos)
        << result.err;
    EXPECT_EQ(folderNames(), std::vector<std::string>{GetParam().file});
}

INSTANTIATE_TEST_SUITE_P(Record, RecordFormatTest, ::testing::ValuesIn(FormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordTest, SaysHowManyPollsRanLateEvenWhenNone) {
    clock_.delays = {{3, 25ms}};
    const ToolRun result = run({"record", (folder_ / "r.vcd").string(), "IN0", "--for", "100ms"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "tarvel-io: recorded 0 changes of 1 lines in 0.100 s to " +
                              (folder_ / "r.vcd").string() +
                              "; 2 of 10 polls ran late, more than 10ms after they were due\n");
}

// Until the recording ends, the user's name holds what it held; the recording is written
// under a name of its own beside it.
TEST_F(RecordTest, LeavesTheFileThereUntilTheRecordingIsWhole) {
    const std::filesystem::path file = folder_ / "run.vcd";
    std::ofstream(file) << "an earlier run\n";
    std::vector<std::vector<std::string>> seen;
    board_.onRead = [&](std::uint32_t, std::uint32_t) {
        seen.push_back(folderNames());
        return 0u;
    };
    const ToolRun result = run({"record", file.string(), "IN0", "--for", "20ms"});
    EXPECT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& names : seen) {
        ASSERT_EQ(names.size(), 2u);
        EXPECT_TRUE(names[0].starts_with(".run.vcd.partial-")) << names[0];
        EXPECT_EQ(names[1], "run.vcd");
    }
    EXPECT_EQ(testing::readFile(file).rfind("$date ", 0), 0u);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"run.vcd"});
}

TEST_F(RecordTest, AFolderThatIsNotThereFailsBeforeAnyPoll) {
    const ToolRun result = run({"record", (folder_ / "no" / "run.vcd").string(), "--for", "1"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(
        result.err.rfind("tarvel-io: cannot write " + (folder_ / "no" / "run.vcd").string(), 0), 0u)
        << result.err;
    EXPECT_EQ(board_.calls, std::vector<testing::DriverCall>{testing::getNumCardsCall()});
}

} // namespace
} // namespace tarvel::io
