// The stand-in library bound through its import library, as the program binds the board
// maker's: the four functions exported by their plain names, and what they answer.
#include "ZELTIX.h"

#include "one_reading.h"
#include "state_file.h"
#include "temp_dir.h"
#include "zeltix_export.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(ZeltixLibrary, ExportsTheFourFunctionsAndAnswersAsABoard) {
    tarvel::testing::TempDir dir;
    tarvel::testing::setEnv("ZELTIX_SIM_STATE", (dir.path() / "board.state").string());

    EXPECT_EQ(GetNumCards(), 1u);
    for (const char* name : {"GetNumCards", "RelInPort", "RelInPortB", "RelOutPortB"}) {
        EXPECT_NE(tarvel::testing::zeltixExport(name), nullptr)
            << name << " is not exported by that name";
    }
    EXPECT_EQ(RelInPort(0, 0), 0u);
    RelOutPortB(0, 17, 0x03); // both groups output
    RelOutPortB(0, 16, 0x11);
    EXPECT_EQ(RelInPortB(0, 16), 0x11u);
    EXPECT_EQ(RelInPortB(0, 17), 0u) << "the direction register is write-only";
    EXPECT_EQ(RelInPortB(1, 16), 0u) << "there is no second board";
    RelOutPortB(0, 17, 0x00); // inputs again: the outside levels, all low, read back
    EXPECT_EQ(RelInPortB(0, 16), 0x00u);

    // A second board, counted, has lines of its own: written and read back there alone.
    const auto path = dir.path() / "board.state";
    tarvel::stand_in::StateFile::openFile(path).storeBoardCount(2);
    RelOutPortB(1, 17, 0x01); // group 0 of board 1 output
    RelOutPortB(1, 16, 0x01); // LVTTL 0 of board 1 high
    EXPECT_EQ(RelInPortB(1, 16), 0x01u);
    EXPECT_EQ(RelInPortB(0, 16), 0x00u) << "board 0 is untouched";
    EXPECT_EQ(tarvel::stand_in::StateFile::openFile(path).load(1).lvttlData, 0x01);
    EXPECT_EQ(tarvel::stand_in::StateFile::openFile(path).load(0).lvttlData, 0x11)
        << "board 0 keeps what was written to it";

    // Another program's change is read by the first read once a poll's moment is over.
    EXPECT_EQ(RelInPort(0, 0), 0u);
    tarvel::stand_in::StateFile::openFile(path).updateLines(
        [](tarvel::stand_in::BoardState& lines) { lines.isoInputs = 0x0008; });
    std::this_thread::sleep_for(tarvel::stand_in::OneReading::Within);
    EXPECT_EQ(RelInPort(0, 0), 0x0008u);
}

} // namespace
