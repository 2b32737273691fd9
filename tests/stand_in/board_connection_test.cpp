// The board connection's transition, state and event to the next state and what is said, and
// when a call looks again and how long it waits for the lock: without files.
#include "board_connection.h"

#include "wait_policy.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tarvel::stand_in {
namespace {

using namespace std::chrono_literals;
using Status = SimulatedBoardStatus;
using File = BoardStep::File;
using Clock = BoardConnection::Clock;

// Text for the expected messages; the connection under test opens nothing at this path. The
// strings here are built in the order they are defined, so Path must stay above the two that quote
// it, and all of them above StepCases.
const std::string Path = "/run/user/1000/zeltix-sim.state";
// Ends without punctuation because the connection adds its own tail when it first finds the lock
// held: "; answering from the state last read". The reason it keeps is this text without the tail.
const std::string HeldWhy = "the simulated board's state file \"" + Path +
                            "\" is held by another program; most often that is a zeltix-sim "
                            "stopped with Ctrl-Z: resume it with fg, or end it";
const std::string RefusedWhy =
    "refusing the simulated board's state file \"" + Path + "\": it is 20 bytes long, not 152";
// Why the board went private before the event, and what a held or private board says it is.
const std::string EarlierWhy = "cannot use the temporary directory";

// One row of the transition table: a connection in state before is given event, and the rest is
// what must come of it.
struct StepCase {
    const char* name;
    Status before;
    BoardEvent event;
    Status after;
    // What the caller is to do with its file: open it, keep it, or give it up.
    File file;
    // True where the board turns private in this step, and false where it was private already.
    bool startsPrivateBoard;
    // The message for the user; empty where nothing is to be said.
    std::string said;
    // What reason() gives afterwards; empty once the board is shared.
    std::string reasonAfter;
};

// GoogleTest finds this by the type's namespace and prints the case's name on a failure instead of
// the struct's raw bytes.
void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.name;
}

// Some rules run through the rows. A message goes with a change of state, so a row that stays
// where it was says nothing. GiveUp goes with every refusal, and with a lock found held while
// private: the file just opened is let go, so a later call can look again. A private board keeps
// its earlier reason when the lock is held, but takes the new one when the file is refused.
const StepCase StepCases[] = {
    // A look again opens the file and changes nothing else; it is the next event that tells.
    {"SharedLooksAgain", Status::Shared, BoardEvent::lookAgain(), Status::Shared, File::Open, false,
     "", ""},
    {"PrivateLooksAgain", Status::Private, BoardEvent::lookAgain(), Status::Private, File::Open,
     false, "", EarlierWhy},

    {"SharedReads", Status::Shared, BoardEvent::read(Path), Status::Shared, File::Keep, false, "",
     ""},
    {"SharedWrites", Status::Shared, BoardEvent::write(Path), Status::Shared, File::Keep, false, "",
     ""},
    {"HeldReadsOnceFree", Status::Held, BoardEvent::read(Path), Status::Shared, File::Keep, false,
     "the simulated board's state file \"" + Path + "\" is free again", ""},
    {"HeldWritesOnceFree", Status::Held, BoardEvent::write(Path), Status::Shared, File::Keep, false,
     "the simulated board's state file \"" + Path + "\" is free again", ""},
    // How a private board rejoins the shared file.
    {"PrivateReadsAFileToUse", Status::Private, BoardEvent::read(Path), Status::Shared, File::Keep,
     false, "using the simulated board's state file \"" + Path + "\" again", ""},
    {"PrivateWritesAFileToUse", Status::Private, BoardEvent::write(Path), Status::Shared,
     File::Keep, false, "using the simulated board's state file \"" + Path + "\" again", ""},

    {"SharedFindsTheLockHeld", Status::Shared, BoardEvent::lockHeld(HeldWhy), Status::Held,
     File::Keep, false, HeldWhy + "; answering from the state last read", HeldWhy},
    {"HeldFindsItHeldStill", Status::Held, BoardEvent::lockHeld(HeldWhy), Status::Held, File::Keep,
     false, "", HeldWhy},
    {"PrivateFindsTheLockHeld", Status::Private, BoardEvent::lockHeld(HeldWhy), Status::Private,
     File::GiveUp, false, "", EarlierWhy},

    {"SharedRefused", Status::Shared, BoardEvent::refused(RefusedWhy), Status::Private,
     File::GiveUp, true, RefusedWhy + "; using a private simulated board", RefusedWhy},
    {"HeldRefused", Status::Held, BoardEvent::refused(RefusedWhy), Status::Private, File::GiveUp,
     true, RefusedWhy + "; using a private simulated board", RefusedWhy},
    {"PrivateRefusedAgain", Status::Private, BoardEvent::refused(RefusedWhy), Status::Private,
     File::GiveUp, false, "", RefusedWhy},
};

class BoardConnectionStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(BoardConnectionStepTest, GoesToTheNextStateAndSaysTheChangeOnce) {
    const StepCase& c = GetParam();
    // The connection starts directly in the state under test, with the reason it would carry
    // there, so a row depends on no earlier events.
    BoardConnection connection(c.before, c.before == Status::Shared ? ""
                                         : c.before == Status::Held ? HeldWhy
                                                                    : EarlierWhy);
    const BoardStep step = connection.on(c.event);
    // The state returned in the step and the one the connection keeps must agree, as the next
    // event starts from the kept one.
    EXPECT_EQ(step.next, c.after);
    EXPECT_EQ(connection.status(), c.after);
    EXPECT_EQ(step.file, c.file);
    EXPECT_EQ(step.startsPrivateBoard, c.startsPrivateBoard);
    EXPECT_EQ(step.said, c.said);
    EXPECT_EQ(connection.reason(), c.reasonAfter);

    // The same event again says nothing: each change is said once.
    if (c.event.kind != BoardEvent::Kind::LookAgain) {
        // The second event meets the state the first one led to. After SharedRefused, for example,
        // the connection is already private, so this is the situation of PrivateRefusedAgain: no
        // message and no second private board.
        const BoardStep again = connection.on(c.event);
        EXPECT_EQ(again.next, c.after);
        EXPECT_EQ(again.said, "");
        EXPECT_FALSE(again.startsPrivateBoard);
    }
}

// The case's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Events, BoardConnectionStepTest, ::testing::ValuesIn(StepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardConnection, LooksAgainAtTheFirstCallAndThenEverySecondWhilePrivate) {
    // An hour past the clock's epoch, so that no time used here equals a default time_point.
    const Clock::time_point start = Clock::time_point{} + 1h;
    BoardConnection connection;
    EXPECT_TRUE(connection.looksAgain(start, false)) << "the first call opens the file";
    EXPECT_FALSE(connection.looksAgain(start, true)) << "a call that holds a file uses it";

    // A look is reported at its start and then its outcome, the order in which a caller meets
    // them. The refusal leaves the connection private, with no file held.
    connection.on(BoardEvent::lookAgain(), start);
    connection.on(BoardEvent::refused(RefusedWhy), start);
    // The interval includes its end: one nanosecond short is too early, exactly LookAgainEvery is
    // due.
    EXPECT_FALSE(connection.looksAgain(start + LookAgainEvery - 1ns, false));
    EXPECT_TRUE(connection.looksAgain(start + LookAgainEvery, false));

    // No outcome is reported after this look, so the wait that follows must be counted from the
    // look itself.
    connection.on(BoardEvent::lookAgain(), start + LookAgainEvery);
    EXPECT_FALSE(connection.looksAgain(start + LookAgainEvery + 1ms, false))
        << "a look again that found nothing waits for the next";
}

// Only a shared connection is worth a driver call's full wait. A held one has the state last read
// and a private one has its own board, so both can answer without the lock.
TEST(BoardConnection, WaitsForTheLockBrieflyOnceItIsKnownHeld) {
    EXPECT_EQ(BoardConnection(Status::Shared).lockWait(), DriverCallWait);
    EXPECT_EQ(BoardConnection(Status::Held, HeldWhy).lockWait(), LockKnownHeldWait);
    EXPECT_EQ(BoardConnection(Status::Private, EarlierWhy).lockWait(), LockKnownHeldWait)
        << "a look again waits a moment, not a driver call's whole wait";
}

} // namespace
} // namespace tarvel::stand_in
