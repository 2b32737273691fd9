// The words both tools take for lines, levels and directions, and what they say of a word they
// refuse: the whole message, since a script's user reads it to find the word that is taken.
#include "line_grammar.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tarvel {
namespace {

// Builds an expected line for the tables. The number is not checked here, so a row has to keep to
// 0 to 15 itself, or to 0 to 3 for Lvttl below.
constexpr Line In(int n) {
    return {Line::Kind::IsoInput, n};
}
constexpr Line Lvttl(int n) {
    return {Line::Kind::Lvttl, n};
}

// Ends the message for a word that does not have a line's form at all. A word with the form but
// too high a number gets another message, which names the lines of its own family only.
const char* const NoSuchForm = "the lines are IN 0 to IN 15 and LVTTL 0 to LVTTL 3";

// A row has either a line or a message; the message is a std::string because many rows put it
// together from the quoted word and NoSuchForm.
struct LineCase {
    const char* name;
    const char* text;
    std::optional<Line> line; // none when refused
    std::string says;         // for a refused one, its whole message
};

const LineCase LineCases[] = {
    {"RunTogether", "IN3", In(3), ""},
    {"LowerCase", "in3", In(3), ""},
    {"MixedCase", "iN15", In(15), ""},
    {"WithABlank", "IN 3", In(3), ""},
    {"WithAnUnderscore", "IN_3", In(3), ""},
    {"FirstInput", "IN0", In(0), ""},
    {"LastInput", "in_15", In(15), ""},
    {"LeadingZero", "IN 07", In(7), ""},
    {"LvttlRunTogether", "LVTTL0", Lvttl(0), ""},
    {"LvttlWithAnUnderscore", "LVTTL_0", Lvttl(0), ""},
    {"LvttlLowerCaseWithABlank", "lvttl 0", Lvttl(0), ""},
    {"LastLvttl", "Lvttl3", Lvttl(3), ""},
    {"BareNumber", "3", std::nullopt, std::string("unknown line \"3\": ") + NoSuchForm},
    {"Empty", "", std::nullopt, std::string("unknown line \"\": ") + NoSuchForm},
    {"PrefixAlone", "IN", std::nullopt, std::string("unknown line \"IN\": ") + NoSuchForm},
    {"TwoBlanks", "IN  3", std::nullopt, std::string("unknown line \"IN  3\": ") + NoSuchForm},
    {"BlankAndUnderscore", "IN _3", std::nullopt,
     std::string("unknown line \"IN _3\": ") + NoSuchForm},
    {"Hyphen", "IN-3", std::nullopt, std::string("unknown line \"IN-3\": ") + NoSuchForm},
    {"TrailingBlank", "IN3 ", std::nullopt, std::string("unknown line \"IN3 \": ") + NoSuchForm},
    {"SignedNumber", "IN-0", std::nullopt, std::string("unknown line \"IN-0\": ") + NoSuchForm},
    {"Hexadecimal", "IN0x3", std::nullopt, std::string("unknown line \"IN0x3\": ") + NoSuchForm},
    {"AnotherWord", "INPUT", std::nullopt, std::string("unknown line \"INPUT\": ") + NoSuchForm},
    {"PastTheLastInput", "IN_16", std::nullopt,
     "there is no line IN 16: the isolated inputs are IN 0 to IN 15"},
    {"PastTheLastLvttl", "lvttl4", std::nullopt,
     "there is no line LVTTL 4: the LVTTL lines are LVTTL 0 to LVTTL 3"},
    {"PastEveryInteger", "IN 99999999999999999999", std::nullopt,
     "there is no line IN 99999999999999999999: the isolated inputs are IN 0 to IN 15"},
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class LineArgumentTest : public ::testing::TestWithParam<LineCase> {};

// Both results are checked for each row, so an accepted word must also leave the message empty.
TEST_P(LineArgumentTest, NamesTheLineOrSaysWhichThereAre) {
    std::string error;
    const std::optional<Line> line = lineArgument(GetParam().text, error);
    EXPECT_EQ(line, GetParam().line);
    EXPECT_EQ(error, GetParam().says);
}

// A reader of other programs' files skips names of its own but not a line that is not there.
TEST_P(LineArgumentTest, HasALinesFormWhenNamedOrPastTheLast) {
    // The table has no column for this, so the kind of refusal is read from the start of the
    // expected message. "IN_16" names no line but has the form, so hasLineForm must be true;
    // "IN-3" has neither, so it must be false.
    const bool pastTheLast = GetParam().says.rfind("there is no line", 0) == 0;
    EXPECT_EQ(hasLineForm(GetParam().text), GetParam().line.has_value() || pastTheLast);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineArgumentTest, ::testing::ValuesIn(LineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Guards the order and number of allLines, 16 inputs followed by 4 LVTTL lines, and the round
// trip: what lineName and signalName write, lineArgument must read back as the same line.
TEST(LineNameTest, EveryLineIsNamedAsTheWindowNamesItAndReadBackFromBothNames) {
    const std::vector<Line> lines = allLines();
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.front(), In(0));
    EXPECT_EQ(lines.back(), Lvttl(3));
    EXPECT_EQ(lineName(In(3)), "IN 3");
    EXPECT_EQ(signalName(Lvttl(2)), "LVTTL_2");
    for (const Line& line : lines) {
        std::string error;
        // The line is printed on failure, since the loop would not otherwise show which of the 20
        // went wrong.
        EXPECT_EQ(lineArgument(lineName(line), error), line) << lineName(line);
        EXPECT_EQ(lineArgument(signalName(line), error), line) << signalName(line);
    }
}

// Each word is put to both levelArgument and directionArgument, so a word that one of them takes
// is also shown to be refused by the other. No row is taken by both.
struct WordCase {
    const char* name;
    const char* text;
    std::optional<bool> level;          // none when refused as a level
    std::optional<Direction> direction; // none when refused as a direction
};

// Letter case does not matter, but the word must be whole: "out" and "output" are directions while
// "outp" is not, and " 1" is refused for its blank.
const WordCase WordCases[] = {
    {"One", "1", true, std::nullopt},
    {"Zero", "0", false, std::nullopt},
    {"On", "on", true, std::nullopt},
    {"OffUpperCase", "OFF", false, std::nullopt},
    {"HighUpperCase", "HIGH", true, std::nullopt},
    {"LowMixedCase", "Low", false, std::nullopt},
    {"Out", "out", std::nullopt, Direction::Output},
    {"OutUpperCase", "OUT", std::nullopt, Direction::Output},
    {"In", "In", std::nullopt, Direction::Input},
    {"Output", "output", std::nullopt, Direction::Output},
    {"InputUpperCase", "INPUT", std::nullopt, Direction::Input},
    {"Empty", "", std::nullopt, std::nullopt},
    {"Two", "2", std::nullopt, std::nullopt},
    {"True", "true", std::nullopt, std::nullopt},
    {"OneWithABlank", " 1", std::nullopt, std::nullopt},
    {"Outp", "outp", std::nullopt, std::nullopt},
};

void PrintTo(const WordCase& c, std::ostream* out) {
    *out << c.name;
}

class WordArgumentTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordArgumentTest, IsALevel) {
    std::string error;
    EXPECT_EQ(levelArgument(GetParam().text, "the level of LVTTL 0", error), GetParam().level);
    // The expected message starts with the very description passed in above, so the two have to be
    // changed together.
    EXPECT_EQ(error, GetParam().level ? std::string()
                                      : "the level of LVTTL 0 must be 1 or 0, on or off, high "
                                        "or low, not \"" +
                                            std::string(GetParam().text) + "\"");
}

TEST_P(WordArgumentTest, IsADirection) {
    std::string error;
    EXPECT_EQ(directionArgument(GetParam().text, "the direction of group 1", error),
              GetParam().direction);
    // As for levels, the caller's description opens the message and the refused word closes it in
    // quotes, even when it is empty.
    EXPECT_EQ(error, GetParam().direction ? std::string()
                                          : "the direction of group 1 must be in or out, not \"" +
                                                std::string(GetParam().text) + "\"");
}

INSTANTIATE_TEST_SUITE_P(Words, WordArgumentTest, ::testing::ValuesIn(WordCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A shell hands an unquoted IN 3 over as two arguments, which are joined again with one blank. The
// word after may carry more than the number, as "0=1" does. "IN3" is complete already, and the
// last "in" has nothing after it to join, so both stay as they are.
TEST(JoinSplitLineNamesTest, JoinsAFamilyWordToTheWordAfterItAndNothingElse) {
    EXPECT_EQ(joinSplitLineNames({"IN", "3", "lvttl", "0=1", "IN3", "in"}),
              (std::vector<std::string>{"IN 3", "lvttl 0=1", "IN3", "in"}));
    EXPECT_EQ(joinSplitLineNames({"3", "on"}), (std::vector<std::string>{"3", "on"}));
}

// No board, one board and several each have their own wording. Boards count from 0, so with 3 of
// them the last is board 2.
TEST(NoSuchBoardTest, SaysWhichBoardsThereAreForEveryCount) {
    EXPECT_EQ(noSuchBoard(0, 0), "there is no board 0: the driver sees no board");
    EXPECT_EQ(noSuchBoard(1, 1), "there is no board 1: the driver sees one board, board 0");
    EXPECT_EQ(noSuchBoard(7, 3), "there is no board 7: the driver sees 3 boards, 0 to 2");
    // A script sees a missing board as an ordinary failure, not as a status of its own.
    EXPECT_EQ(ExitNoSuchBoard, ExitFailure);
}

} // namespace
} // namespace tarvel
