// A day and more of running, compressed: 100 000 ticks through the real window (10 000 in the
// sanitized build), each followed by its repaint, with the board's inputs changing all the
// while. Memory must not creep: resident memory at the end stays within 1 MiB of what it was
// after 1 000 ticks.
#include "shown_form.h"

#include <QTest>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer holds freed memory back in quarantine, so resident memory says nothing
// about leaks there; its leak checker speaks for that build instead, at exit, and needs each
// path run only once. Ten thousand ticks serve, and spare the slower build the long run.
constexpr bool ResidentMemoryMeaningful = false;
constexpr std::uint32_t Ticks = 10000;
#else
constexpr bool ResidentMemoryMeaningful = true;
constexpr std::uint32_t Ticks = 100000;
#endif

namespace {

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

class tst_Soak : public QObject {
    Q_OBJECT
private slots:
    void changingInputsPolledThroughTheWindowKeepItsMemoryFlat() {
        tarvel::testing::ShownForm shown;
        std::uint32_t tick = 0;
        // Every tick reads something new: a counting pattern on the inputs, the LVTTL byte
        // turning over, and now and then upper bits that must be ignored.
        shown.board.onRead = [&](std::uint32_t, std::uint32_t offset) -> std::uint32_t {
            const std::uint32_t noise = (tick % 97 == 0) ? 0xFFFF0000u : 0;
            return offset == tarvel::IsoInputReg ? (tick * 40503u) | noise : (tick >> 3) | noise;
        };

        constexpr std::uint32_t Settled = 1000;
        long settledKiB = 0;
        for (tick = 1; tick <= Ticks; ++tick) {
            shown.tick();
            shown.board.calls.clear();
            if (tick == Settled) {
                settledKiB = residentKiB();
            }
        }
        const long endKiB = residentKiB();
        std::printf("resident memory after %u ticks: %ld KiB; after %u ticks: %ld KiB (%+ld KiB)\n",
                    Settled, settledKiB, Ticks, endKiB, endKiB - settledKiB);
        QCOMPARE(shown.form()->panelState().IsoInputs, static_cast<std::uint16_t>(Ticks * 40503u));
        if (ResidentMemoryMeaningful) {
            QVERIFY2(endKiB - settledKiB <= 1024, "resident memory grew by more than 1 MiB");
        }
    }
};

QTEST_MAIN(tst_Soak)
#include "tst_soak.moc"
