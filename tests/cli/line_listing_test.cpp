// lines on the fake board: the captions the panel's own form gives the lines, each line's
// group, level and direction, told or unknown, and the registers it reads.
#include "io_tool_fixture.h"
#include "line_listing.h"
#include "temp_dir.h"

#include <regex>

namespace tarvel::io {
namespace {

using testing::DriverCall;
using testing::getNumCardsCall;
using testing::readByteCall;
using testing::readWordCall;

// The captions of the lines in the panel's form, as the form file holds them.
std::vector<std::string> formCaptions() {
    // The form is XML and writes & as &amp;, which has to be undone before the pattern below can
    // match the & between two pins.
    const std::string xml =
        std::regex_replace(testing::readFile(TARVEL_PANEL_FORM), std::regex("&amp;"), "&");
    std::vector<std::string> captions;
    // The first group spans the whole caption without its tags, whichever of the two forms
    // matched. The iterators keep pointers to this regex and to the text, so both are named
    // variables that outlive the loop.
    const std::regex caption(
        R"(<string>((IN \d+ \[pins \d+ & \d+\])|(LVTTL \d / Pin \d+))</string>)");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), caption);
         it != std::sregex_iterator(); ++it) {
        captions.push_back((*it)[1]);
    }
    std::sort(captions.begin(), captions.end());
    return captions;
}

// Both lists are sorted, so the order in the form does not matter, but a caption missing, extra,
// doubled or spelled differently on either side fails.
TEST(LineCaption, IsThePanelsOwnForEveryLine) {
    const std::vector<Line> lines = allLines();
    std::vector<std::string> ours(lines.size());
    std::transform(lines.begin(), lines.end(), ours.begin(), lineCaption);
    std::sort(ours.begin(), ours.end());
    EXPECT_EQ(ours, formCaptions());
}

TEST_F(IoToolTest, LinesListsGroupLevelAndTheDirectionTold) {
    // 0x0200 is bit 9, IN 9. 0x21 is bits 0 and 5, which are LVTTL 0 and LVTTL 3, so all three
    // lines read 1.
    board_.registers = {{IsoInputReg, 0x0200}, {LvttlDataReg, 0x21}};
    // Bit n stands for group n and is set for an output: 0x02 makes group 1 out and leaves group 0
    // in.
    direction_ = 0x02;
    const ToolRun result = run({"lines", "IN9", "LVTTL0", "LVTTL 3"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "IN 9 [pins 18 & 36]  isolated  1  in\n"
                          "LVTTL 0 / Pin 10     group 0   1  in\n"
                          "LVTTL 3 / Pin 29     group 1   1  out\n");
    // Two LVTTL lines are listed, yet their register is read once, so their levels come from the
    // same moment.
    EXPECT_EQ(board_.calls, (std::vector<DriverCall>{getNumCardsCall(), readWordCall(0, 0),
                                                     readByteCall(0, LvttlDataReg)}));
}

TEST_F(IoToolTest, LinesInJsonWithTheDirectionUnknown) {
    // 0x10 is bit 4, LVTTL 2. No direction is set in this test, so that line's is unknown, while
    // IN 0 is still told as in.
    board_.registers = {{LvttlDataReg, 0x10}};
    const ToolRun result = run({"lines", "--json", "LVTTL2", "IN0"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "{\"line\":\"LVTTL 2\",\"caption\":\"LVTTL 2 / Pin 28\",\"pins\":[28],\"group\":1,"
              "\"value\":1,\"direction\":\"unknown\"}\n"
              "{\"line\":\"IN 0\",\"caption\":\"IN 0 [pins 8 & 27]\",\"pins\":[8,27],"
              "\"group\":null,\"value\":0,\"direction\":\"in\"}\n");
}

TEST_F(IoToolTest, LinesOfIsolatedInputsAsksNoDirection) {
    int asked = 0;
    // Handed straight to listLines rather than through the tool, so that the calls to it can be
    // counted.
    LvttlDirectionQuery query = [&](std::uint32_t) {
        ++asked;
        return std::optional<std::uint8_t>{};
    };
    const std::vector<LineEntry> entries =
        listLines(board_.driver(), 0, {Line{Line::Kind::IsoInput, 15}}, query);
    EXPECT_EQ(asked, 0);
    // Stops the test here if the list is empty, before its first entry is used.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].pins, (std::vector<int>{12, 30}));
}

} // namespace
} // namespace tarvel::io
