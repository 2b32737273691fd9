// A tick's cost on the offscreen platform: the tick handler and the repaint of the three
// panels it asks for, against the repaint of an empty window of the same size. Then the driver
// traffic per tick, click, start and exit, counted through the recording fake.
#include "registers.h"
#include "shown_form.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <cstdio>

using tarvel::testing::ShownForm;

namespace {

void BM_PanelTick(benchmark::State& state) {
    ShownForm shown;
    std::uint32_t tick = 0;
    shown.board.onRead = [&](std::uint32_t, std::uint32_t offset) {
        return offset == tarvel::IsoInputReg ? tick * 40503u : tick >> 3;
    };
    ShownForm::settle();
    // Each tick followed by what the event loop does before the next: the repaint, and what
    // the repaint leaves for later.
    for (auto _ : state) {
        ++tick;
        shown.tick();
        shown.board.calls.clear();
    }
}
BENCHMARK(BM_PanelTick)->Unit(benchmark::kMicrosecond);

void BM_EmptyWindowRepaint(benchmark::State& state) {
    QWidget window;
    window.resize(346, 322);
    window.show();
    ShownForm::settle();
    for (auto _ : state) {
        window.update();
        ShownForm::settle();
    }
}
BENCHMARK(BM_EmptyWindowRepaint)->Unit(benchmark::kMicrosecond);

void printDriverTraffic() {
    ShownForm shown;
    tarvel::testing::FakeBoard& board = shown.board;
    const std::size_t atStart = board.calls.size();
    board.calls.clear();
    shown.tick();
    const std::size_t perTick = board.calls.size();
    board.calls.clear();
    shown.control<QPushButton>("lvttlSetButton0")->click();
    const std::size_t perClick = board.calls.size();
    board.calls.clear();
    shown.control<QToolButton>("IOGroupOutputButton0")->click();
    const std::size_t perToggle = board.calls.size();
    board.calls.clear();
    delete shown.form();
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
