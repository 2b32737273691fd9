// Measures the real program against three floors on the X display it is given: an empty
// window, a window with one label and one button in the panel's fonts (text floor), and the
// panel's widget tree built in code with no logic (tree floor).
//
// - Instructions to the first frame, counted by Valgrind's cachegrind: nearly the same figure
//   run after run, unlike wall time on a shared machine (docs/performance.md says how near).
// - Instructions per tick: the panel against the tree floor repainting its panels once a
//   second, each run on to its last of several repaints after the first frame; what that adds
//   to the count to the first frame, shared out among the repaints.
// - Peak resident memory and wall time to the first frame, medians over several runs.
// - Idle CPU of the running panel over a minute with the inputs changing every second,
//   from the scheduler's nanosecond run times of all its threads, side by side with the tree
//   floor repainting its panels once a second and the empty window woken once a second.
// - The latency from a change on the simulated board to the lamp on screen.
//
// Every start-up figure is taken with first_frame_exit preloaded, which ends the program
// once its window has been exposed and painted, or repainted as often as it is told.
//
// bench_panel FIRST_FRAME_EXIT PANEL TREE_FLOOR TEXT_FLOOR EMPTY_WINDOW
// (ZELTIX_SIM_STATE names the simulated board's file)
#include "bench_support.h"
#include "board_rules.h"
#include "state_file.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <csignal>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace bench;
using namespace std::chrono_literals;

class Display {
public:
    Display()
        : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) {
            std::fprintf(stderr, "bench_panel: no X display\n");
            std::exit(1);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Waits for the next top-level window to be mapped; 0 on timeout.
    xcb_window_t waitForMappedWindow(std::chrono::milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection_);
            if (event == nullptr) {
                std::this_thread::sleep_for(200us);
                continue;
            }
            xcb_window_t mapped = 0;
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                mapped = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            }
            std::free(event);
            if (mapped != 0) {
                return mapped;
            }
        }
        return 0;
    }

    void drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            std::free(event);
        }
    }

    // The colour of one pixel of a window, as 0xRRGGBB.
    std::uint32_t pixel(xcb_window_t window, int x, int y) {
        const auto cookie =
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                          static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 1, 1, ~0u);
        xcb_get_image_reply_t* reply = xcb_get_image_reply(connection_, cookie, nullptr);
        if (reply == nullptr) {
            return 0xFFFFFFFF;
        }
        std::uint32_t value = 0;
        std::copy_n(xcb_get_image_data(reply), 4, reinterpret_cast<std::uint8_t*>(&value));
        std::free(reply);
        return value & 0xFFFFFF;
    }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

// Starts argv[0] with the given extra environment settings.
pid_t launch(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    std::vector<char*> argv = argvOf(args);
    std::vector<char*> envp(extraEnv.size());
    std::transform(extraEnv.begin(), extraEnv.end(), envp.begin(),
                   [](const std::string& setting) { return const_cast<char*>(setting.c_str()); });
    for (char** setting = environ; *setting != nullptr; ++setting) {
        envp.push_back(*setting);
    }
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    return pid;
}

void stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

// Waits for the child to end by itself; its peak resident memory in KiB.
long awaitExit(pid_t pid, const std::string& what) {
    const auto deadline = Clock::now() + 300s;
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (Clock::now() > deadline) {
            std::fprintf(stderr, "bench_panel: %s never showed a frame\n", what.c_str());
            stop(pid);
            std::exit(1);
        }
        std::this_thread::sleep_for(200us);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_panel: %s failed\n", what.c_str());
        std::exit(1);
    }
    return usage.ru_maxrss;
}

// The run time of all the process's threads so far, in nanoseconds, as the scheduler counts
// it: every slice, however short, rather than whole clock ticks.
long long runNanoseconds(pid_t pid) {
    long long total = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream schedstat(task.path() / "schedstat");
        long long onCpu = 0;
        if (schedstat >> onCpu) {
            total += onCpu;
        }
    }
    return total;
}

struct Program {
    Program(std::string programName, std::string programPath,
            std::vector<std::string> tickingArgs = {})
        : name(std::move(programName))
        , path(std::move(programPath))
        , ticking(std::move(tickingArgs)) {}

    std::string name;
    std::string path;
    // What makes it repaint once a second as the panel's tick does.
    std::vector<std::string> ticking;
    double instructions = 0;
    std::vector<double> milliseconds, peakKiB;
};

struct Bench {
    std::string firstFrameExit;
    std::filesystem::path scratch;

    // Ended at the first frame, or at the given repaint after it.
    std::vector<std::string> preload(int repaints = 0) const {
        return {"LD_PRELOAD=" + firstFrameExit,
                "FIRST_FRAME_EXIT_REPAINTS=" + std::to_string(repaints)};
    }

    // One start to the first frame: wall time and peak memory.
    void startOnce(Program& program) const {
        const auto start = Clock::now();
        const pid_t pid = launch({program.path}, preload());
        const long peak = awaitExit(pid, program.name);
        program.milliseconds.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        program.peakKiB.push_back(static_cast<double>(peak));
    }

    // Instructions from the process's start to its first frame, or to the given repaint after
    // it, running as it does once a second.
    double instructions(const Program& program, int repaints = 0) const {
        const std::filesystem::path out = scratch / "cachegrind.out";
        std::vector<std::string> command{"valgrind",
                                         "--tool=cachegrind",
                                         "--cache-sim=no",
                                         "--cachegrind-out-file=" + out.string(),
                                         "--log-file=/dev/null",
                                         program.path};
        if (repaints > 0) {
            command.insert(command.end(), program.ticking.begin(), program.ticking.end());
        }
        const pid_t pid = launch(command, preload(repaints));
        awaitExit(pid, "valgrind " + program.name);
        std::ifstream counts(out);
        std::string line;
        while (std::getline(counts, line)) {
            if (line.rfind("summary:", 0) == 0) {
                return std::atof(line.c_str() + 8);
            }
        }
        std::fprintf(stderr, "bench_panel: no instruction count for %s\n", program.name.c_str());
        std::exit(1);
    }
};

// The programs measured: the floors' table has the first four; a baseline, another build of
// the panel, comes last.
struct Programs {
    std::vector<Program> all;

    const Program& panel() const { return all[0]; }
    const Program& tree() const { return all[1]; }
    const Program& text() const { return all[2]; }
    const Program& empty() const { return all[3]; }
    const Program* baseline() const { return all.size() > 4 ? &all[4] : nullptr; }
};

// What the idle minute measured: each program's share of a core, in percent, in the order
// the panel, the tree floor, the empty window and the baseline, if any.
struct IdleShares {
    int seconds = 0;
    std::vector<double> share;

    double panel() const { return share[0]; }
    double tree() const { return share[1]; }
    double empty() const { return share[2]; }
    double baseline() const { return share[3]; }
    double againstTree() const { return panel() / tree(); }
};

// The panel started without preloading, left running once its window is mapped.
struct RunningPanel {
    pid_t pid = 0;
    xcb_window_t window = 0;
};

double instructionsOf(const Program& program) {
    return program.instructions / 1e6;
}
double peakKiBOf(const Program& program) {
    return median(program.peakKiB);
}
double millisecondsOf(const Program& program) {
    return median(program.milliseconds);
}

// The instructions to the first frame of each program, then its wall time and peak memory
// over runs starts, the programs in turn, so that drift on the machine hits all alike.
void measureStartUp(const Bench& bench, Programs& programs, int runs) {
    for (Program& program : programs.all) {
        program.instructions = bench.instructions(program);
        bench.startOnce(program); // warms the caches
        program.milliseconds.clear();
        program.peakKiB.clear();
    }
    for (int i = 0; i < runs; ++i) {
        for (Program& program : programs.all) {
            bench.startOnce(program);
        }
    }
}

// The instructions of a tick, in millions: what a run on to its last repaint adds to the run
// to the first frame, shared out among the repaints.
double instructionsPerTick(const Bench& bench, const Program& program) {
    constexpr int TickedRepaints = 5;
    return (bench.instructions(program, TickedRepaints) - program.instructions) / TickedRepaints /
           1e6;
}

// The start-up figures, one row each, of the four programs of the floors' table.
void printStartUpTable(const Programs& programs, double panelTick, double treeTick) {
    std::printf("| Figure | tarvel-panel | tree floor | text floor | empty window | against the "
                "tree | against the text | goal | |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    const Program& panel = programs.panel();
    const Program& tree = programs.tree();
    const auto row = [&](const char* figure, auto value, const char* format, double goal) {
        std::printf("| %s |", figure);
        for (const Program* program : {&panel, &tree, &programs.text(), &programs.empty()}) {
            std::printf(" ");
            std::printf(format, value(*program));
            std::printf(" |");
        }
        const double againstTree = value(panel) / value(tree);
        std::printf(" %.2f | %.2f |", againstTree, value(panel) / value(programs.text()));
        if (goal > 0) {
            std::printf(" %.2f | %s |\n", goal, verdict(againstTree <= goal));
        } else {
            std::printf(" for the record | |\n");
        }
    };
    row("Instructions to the first frame", instructionsOf, "%.1f M", 1.05);
    std::printf("| Instructions per tick, under X | %.2f M | %.2f M, repainting its panels once a "
                "second | | | %.2f | | 1.05 | %s |\n",
                panelTick, treeTick, panelTick / treeTick, verdict(panelTick / treeTick <= 1.05));
    row("Peak resident memory at the first frame", peakKiBOf, "%.0f KiB", 1.05);
    row("Wall time to the first frame", millisecondsOf, "%.1f ms", 0);
}

RunningPanel startPanel(Display& display, const Program& panel) {
    display.drain();
    const pid_t pid = launch({panel.path});
    const xcb_window_t window = display.waitForMappedWindow(20s);
    if (window == 0) {
        std::fprintf(stderr, "bench_panel: the panel never mapped a window\n");
        stop(pid);
        std::exit(1);
    }
    return {pid, window};
}

// Idle cost, side by side over the same time: the running panel (and the baseline), the tree
// floor repainting its three panels once a second as the panel's tick does, and the empty
// window woken once a second, with the board's inputs changing every second. On a shared
// machine the ratio holds where the absolute figure drifts. All but the panel are ended.
IdleShares measureIdle(Display& display, tarvel::stand_in::StateFile& board,
                       const RunningPanel& running, const Programs& programs, int seconds) {
    std::vector<pid_t> idlers{running.pid, launch({programs.tree().path, "--repaint-every-second"}),
                              launch({programs.empty().path, "--wake-every-second"})};
    if (const Program* baseline = programs.baseline()) {
        idlers.push_back(launch({baseline->path}));
    }
    for (std::size_t started = 1; started < idlers.size(); ++started) {
        if (display.waitForMappedWindow(20s) == 0) {
            std::fprintf(stderr, "bench_panel: a program never mapped a window\n");
            std::exit(1);
        }
    }
    std::this_thread::sleep_for(1500ms);
    std::vector<long long> runBefore(idlers.size());
    std::transform(idlers.begin(), idlers.end(), runBefore.begin(), runNanoseconds);
    const auto idleStart = Clock::now();
    for (int second = 0; second < seconds; ++second) {
        board.updateLines([&](tarvel::stand_in::BoardState& s) {
            s.isoInputs = static_cast<std::uint16_t>(second * 40503);
        });
        std::this_thread::sleep_for(1s);
    }
    const double elapsedNs =
        std::chrono::duration<double, std::nano>(Clock::now() - idleStart).count();
    IdleShares idle{seconds, std::vector<double>(idlers.size())};
    for (std::size_t i = 0; i < idlers.size(); ++i) {
        idle.share[i] =
            static_cast<double>(runNanoseconds(idlers[i]) - runBefore[i]) / elapsedNs * 100;
    }
    for (std::size_t i = 1; i < idlers.size(); ++i) {
        stop(idlers[i]);
    }
    return idle;
}

void printIdleRow(const IdleShares& idle) {
    std::printf("| Idle CPU over %d s, inputs changing | %.3f %% of a core | %.3f %%, repainting "
                "its panels once a second | | %.4f %%, woken once a second | %.2f | | 1.05 | "
                "%s |\n",
                idle.seconds, idle.panel(), idle.tree(), idle.empty(), idle.againstTree(),
                verdict(idle.againstTree() <= 1.05));
}

// The time from each of runs changes of IN 0 on the simulated board, at a random moment within
// the poll interval, to its lamp on screen, in milliseconds.
std::vector<double> measureBoardToLamp(Display& display, tarvel::stand_in::StateFile& board,
                                       xcb_window_t window, int runs) {
    // IN 0's lamp: its fill point in the client area.
    constexpr int LampX = 8 + 8 + 3;
    constexpr int LampY = 10 + 16 + 8;
    constexpr std::uint32_t Green = 0x008000;
    std::mt19937 rng(42);
    std::vector<double> latencies;
    bool high = (board.load().isoInputs & 1) != 0;
    for (int i = 0; i < runs; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + rng() % 1000));
        high = !high;
        board.updateLines([&](tarvel::stand_in::BoardState& s) {
            s.isoInputs = static_cast<std::uint16_t>((s.isoInputs & ~1u) | (high ? 1u : 0u));
        });
        const auto changed = Clock::now();
        while ((display.pixel(window, LampX, LampY) == Green) != high &&
               Clock::now() - changed < 5s) {
            std::this_thread::sleep_for(1ms);
        }
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - changed).count());
    }
    return latencies;
}

void printBoardToLampRow(const std::vector<double>& latencies) {
    const double worst = *std::max_element(latencies.begin(), latencies.end());
    std::printf("| Board change to lamp | median %.0f ms, worst %.0f ms | | | | | | 1000 ms + a "
                "frame | %s |\n",
                median(latencies), worst, verdict(worst <= 1000 + 17));
}

// This build's panel beside the baseline's, figure by figure.
void printBaselineTable(const Programs& programs, const Program& baseline, const IdleShares& idle) {
    const Program& panel = programs.panel();
    std::printf("\n| Figure | tarvel-panel | baseline | ratio |\n|---|---|---|---|\n");
    const auto paired = [](const char* figure, double now, double before, const char* unit) {
        std::printf("| %s | %.3f %s | %.3f %s | %.3f |\n", figure, now, unit, before, unit,
                    now / before);
    };
    paired("Instructions to the first frame", instructionsOf(panel), instructionsOf(baseline), "M");
    paired("Peak resident memory at the first frame", peakKiBOf(panel), peakKiBOf(baseline), "KiB");
    paired("Idle CPU, side by side", idle.panel(), idle.baseline(), "% of a core");
    std::printf("| Idle CPU against the tree floor | %.2f | %.2f | |\n", idle.againstTree(),
                idle.baseline() / idle.tree());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr,
                     "usage: bench_panel FIRST_FRAME_EXIT PANEL TREE_FLOOR TEXT_FLOOR EMPTY "
                     "[BASELINE_PANEL]\n");
        return 2;
    }
    const Bench bench{std::filesystem::absolute(argv[1]).string(),
                      scratchFolder("bench_panel." + std::to_string(getpid()))};
    Programs programs{{{"tarvel-panel", argv[2]},
                       {"tree floor", argv[3], {"--repaint-every-second"}},
                       {"text floor", argv[4]},
                       {"empty window", argv[5]}}};
    if (argc == 7) {
        programs.all.emplace_back("baseline", argv[6]);
    }
    Display display;
    tarvel::stand_in::StateFile board = freshSimulatedBoard();

    measureStartUp(bench, programs, envInt("BENCH_RUNS", 9));
    const double panelTick = instructionsPerTick(bench, programs.panel());
    const double treeTick = instructionsPerTick(bench, programs.tree());
    std::filesystem::remove_all(bench.scratch);
    printStartUpTable(programs, panelTick, treeTick);

    const RunningPanel running = startPanel(display, programs.panel());
    const IdleShares idle =
        measureIdle(display, board, running, programs, envInt("BENCH_IDLE_SECONDS", 60));
    printIdleRow(idle);
    printBoardToLampRow(
        measureBoardToLamp(display, board, running.window, envInt("BENCH_LATENCY_RUNS", 10)));
    stop(running.pid);

    if (const Program* baseline = programs.baseline()) {
        printBaselineTable(programs, *baseline, idle);
    }
    return 0;
}
