// When a read is answered from the reading before it, and when it goes to the file.
#include "one_reading.h"

#include <gtest/gtest.h>

namespace tarvel::stand_in {
namespace {

using namespace std::chrono_literals;
using Clock = OneReading::Clock;

// Well past the clock's epoch, so the case that steps back before it still has an ordinary time.
const Clock::time_point Began = Clock::time_point{} + 1h;

struct ReadCase {
    const char* name;
    std::uint32_t board;
    Clock::duration after; // since the kept reading began
    bool answered;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class OneReadingTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(OneReadingTest, AnswersTheSameBoardWithinTheMomentAlone) {
    OneReading reading;
    // The kept reading is of board 0 in every case, which makes board 1 the other board.
    reading.keep(0, Began);
    EXPECT_EQ(reading.answers(GetParam().board, Began + GetParam().after), GetParam().answered);
}

// The moment includes its start but not its end. A time before the start needs a check of its own,
// since a negative age is also less than Within.
const ReadCase ReadCases[] = {
    {"SameBoardAtOnce", 0, 0us, true},
    {"SameBoardJustWithin", 0, OneReading::Within - 1ns, true},
    {"SameBoardAtTheMomentsEnd", 0, OneReading::Within, false},
    {"SameBoardAPollLater", 0, 1ms, false},
    {"AnotherBoard", 1, 0us, false},
    {"BeforeTheReadingBegan", 0, -1us, false},
};

INSTANTIATE_TEST_SUITE_P(Reads, OneReadingTest, ::testing::ValuesIn(ReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OneReading, AnswersNothingBeforeAReadingNorOnceItIsForgotten) {
    OneReading reading;
    // Board 0 is asked for because a zeroed board number would match it by accident.
    EXPECT_FALSE(reading.answers(0, Began));
    reading.keep(0, Began);
    // The board and time are those just kept, so forget alone accounts for the refusal.
    reading.forget();
    EXPECT_FALSE(reading.answers(0, Began));
}

} // namespace
} // namespace tarvel::stand_in
