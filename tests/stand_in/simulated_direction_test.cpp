// The stand-in's own query of the direction last written, looked up by name as a tool looks it
// up: what each board was last written, and "unknown" wherever that cannot be told. One test,
// as the stand-in opens its board once for the whole process.
#include "ZELTIX.h"

#include "registers.h"
#include "stand_in_exports.h"
#include "state_file.h"
#include "temp_dir.h"
#include "valid_state.h"
#include "zeltix_export.h"

#include <gtest/gtest.h>

namespace {

TEST(SimulatedLvttlDirection, GivesEachBoardsLastWrittenDirectionOrUnknown) {
    tarvel::testing::TempDir dir;
    const auto path = dir.path() / "board.state";
    tarvel::testing::setEnv("ZELTIX_SIM_STATE", path.string());
    ASSERT_EQ(GetNumCards(), 1u); // binds the stand-in and makes its file
    const auto direction = reinterpret_cast<tarvel::SimulatedLvttlDirectionFunction>(
        tarvel::testing::zeltixExport(tarvel::SimulatedLvttlDirectionExport));
    ASSERT_NE(direction, nullptr) << "the stand-in does not export "
                                  << tarvel::SimulatedLvttlDirectionExport;

    EXPECT_EQ(direction(0), 0x00u) << "nothing written yet";
    RelOutPortB(0, tarvel::LvttlDirReg, 0x02);
    EXPECT_EQ(direction(0), 0x02u);
    // The whole byte, as written, bits of no group included.
    RelOutPortB(0, tarvel::LvttlDirReg, 0xFD);
    EXPECT_EQ(direction(0), 0xFDu);
    EXPECT_EQ(direction(1), tarvel::DirectionUnknown) << "one board alone is counted";

    tarvel::stand_in::StateFile::openFile(path).storeBoardCount(2);
    RelOutPortB(1, tarvel::LvttlDirReg, 0x01);
    EXPECT_EQ(direction(1), 0x01u);
    EXPECT_EQ(direction(0), 0xFDu) << "board 0 keeps its own";
    EXPECT_EQ(direction(2), tarvel::DirectionUnknown);
    EXPECT_EQ(direction(0xFFFFFFFF), tarvel::DirectionUnknown);

    // Another program's write shows, as it would to tarvel-io in a process of its own.
    tarvel::stand_in::StateFile::openFile(path).updateLines(
        [](tarvel::stand_in::BoardState& lines) { lines.lvttlDir = 0x03; }, 1);
    EXPECT_EQ(direction(1), 0x03u);

    // A file the stand-in must refuse: what was written to the board can no longer be told.
    tarvel::testing::writeFile(path, tarvel::testing::foreignFile());
    EXPECT_EQ(direction(0), tarvel::DirectionUnknown);
    EXPECT_EQ(direction(1), tarvel::DirectionUnknown);
}

} // namespace
