// The two tools read their command lines alike: the same line, where both tools take it, meets
// the same judgement in tarvel-io and in zeltix-sim, word for word, run in the test's process
// (tarvel-io on the fake board, zeltix-sim on a state file of the test's own).
#include "fake_watch_clock.h"
#include "run_tool.h"
#include "sim_tool.h"

#include "fake_board.h"
#include "fake_deadline_clock.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace tarvel {
namespace {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A command of each tool that takes --board and asks nothing else of its arguments.
constexpr const char* Command = "COMMAND";

struct AgreementCase {
    const char* name;
    std::vector<std::string> args; // Command stands for each tool's own command
    int status;
    const char* says; // the reason, for a status other than 0
};

const AgreementCase AgreementCases[] = {
    // After the end of the options, a second "--" is a word like any other: here the command's.
    {"EndOfOptionsTwice", {"--", "--"}, ExitUsage, "unknown command \"--\""},
    {"BoardGivenTwice",
     {"--board", "0", "--board", "0", Command},
     ExitUsage,
     "--board is given twice"},
    {"BoardGivenTwiceInEitherForm",
     {Command, "--board=0", "--board", "1"},
     ExitUsage,
     "--board is given twice"},
    {"BoardEmpty",
     {Command, "--board="},
     ExitUsage,
     "--board must be a number, decimal or 0x hexadecimal, not \"\""},
    {"BoardWithoutAValue", {Command, "--board"}, ExitUsage, "--board needs a number"},
    {"BoardNotANumber",
     {"--board", "x", Command},
     ExitUsage,
     "--board must be a number, decimal or 0x hexadecimal, not \"x\""},
    {"BoardNegative",
     {Command, "--board=-1"},
     ExitUsage,
     "--board must be between 0 and 4294967295, not -1"},
    {"BoardDash",
     {Command, "--board", "-"},
     ExitUsage,
     "--board must be a number, decimal or 0x hexadecimal, not \"-\""},
    {"UnknownOption", {Command, "--verbose"}, ExitUsage, "unknown option \"--verbose\""},
    {"UnknownShortOption", {"-x", Command}, ExitUsage, "unknown option \"-x\""},
    // After "--", a word that looks like an option is an operand: here, where the command is.
    {"EndOfOptions", {"--", "--board", "0"}, ExitUsage, "unknown command \"--board\""},
    {"DashIsAnOperand", {"-"}, ExitUsage, "unknown command \"-\""},
    {"BoardInEitherForm", {"--board=0", Command}, ExitSuccess, ""},
    {"CommandAfterTheEndOfOptions", {"--board", "0", "--", Command}, ExitSuccess, ""},
};

void PrintTo(const AgreementCase& c, std::ostream* out) {
    *out << c.name;
}

class CommandLineAgreementTest : public ::testing::TestWithParam<AgreementCase> {
protected:
    void SetUp() override {
        testing::setEnv("ZELTIX_SIM_STATE", (dir_.path() / "board.state").string());
    }
    void TearDown() override { testing::unsetEnv("ZELTIX_SIM_STATE"); }

    static std::vector<std::string> argsFor(const char* command) {
        std::vector<std::string> args = GetParam().args;
        for (std::string& arg : args) {
            if (arg == Command) {
                arg = command;
            }
        }
        return args;
    }

    ToolRun runIo() {
        std::ostringstream out;
        std::ostringstream err;
        const io::ToolEnvironment environment{board_.driver(),
                                              [] {
                                                  return io::BoundLibrary{"libZELTIX.so", false};
                                              },
                                              watchClock_, out, err};
        const int status = io::runTool(argsFor("get"), environment);
        return {status, out.str(), err.str()};
    }

    ToolRun runSim() {
        std::ostringstream out;
        std::ostringstream err;
        const int status = zeltix_sim::runSimTool(argsFor("show"), out, err, deadlineClock_);
        return {status, out.str(), err.str()};
    }

    testing::TempDir dir_;
    testing::FakeBoard board_;
    io::FakeWatchClock watchClock_;
    testing::FakeDeadlineClock deadlineClock_;
};

TEST_P(CommandLineAgreementTest, BothToolsGiveTheSameAnswer) {
    const AgreementCase& c = GetParam();
    for (const auto& [tool, result] : {std::pair{std::string("tarvel-io"), runIo()},
                                       std::pair{std::string("zeltix-sim"), runSim()}}) {
        EXPECT_EQ(result.status, c.status) << tool << ": " << result.err;
        if (c.status == ExitSuccess) {
            EXPECT_EQ(result.err, "") << tool;
        } else {
            std::string says = tool;
            says += ": ";
            says += c.says;
            says += "\nTry '" + tool + " --help'.\n";
            EXPECT_EQ(result.err, says);
            EXPECT_EQ(result.out, "") << tool;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CommandLines, CommandLineAgreementTest,
                         ::testing::ValuesIn(AgreementCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvel
