// A tick's cost on the offscreen platform: the tick handler and the repaint of the three
// panels it asks for, against the repaint of an empty window of the same size. Then the
// driver traffic per tick, click, start and exit, counted through the recording fake.
#include "Unit1.h"

#include "fake_board.h"
#include "registers.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void BM_PanelTick(benchmark::State& state) {
    tarvel::testing::FakeBoard board;
    std::uint32_t tick = 0;
    board.onRead = [&](std::uint32_t, std::uint32_t offset) {
        return offset == tarvel::IsoInputReg ? tick * 40503u : tick >> 3;
    };
    TForm1 form(board.driver(), [](const QString&) {});
    form.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        ++tick;
        form.InputReadTimerTimer();
        QCoreApplication::processEvents();
        board.calls.clear();
    }
}
BENCHMARK(BM_PanelTick)->Unit(benchmark::kMicrosecond);

void BM_EmptyWindowRepaint(benchmark::State& state) {
    QWidget window;
    window.resize(346, 322);
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.update();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_EmptyWindowRepaint)->Unit(benchmark::kMicrosecond);

void printDriverTraffic() {
    tarvel::testing::FakeBoard board;
    auto form = std::make_unique<TForm1>(board.driver(), [](const QString&) {});
    const std::size_t atStart = board.calls.size();
    board.calls.clear();
    form->InputReadTimerTimer();
    const std::size_t perTick = board.calls.size();
    board.calls.clear();
    form->findChild<QPushButton*>("lvttlSetButton0")->click();
    const std::size_t perClick = board.calls.size();
    board.calls.clear();
    form->findChild<QToolButton*>("IOGroupOutputButton0")->click();
    const std::size_t perToggle = board.calls.size();
    board.calls.clear();
    form.reset();
    const std::size_t atExit = board.calls.size();
    std::printf("Driver calls: at start %zu, per tick %zu, per \"1\"/\"0\" click %zu, per toggle "
                "click %zu, at exit %zu (goal 1, 2, 1, 1, 0)\n",
                atStart, perTick, perClick, perToggle, atExit);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printDriverTraffic();
    return 0;
}
