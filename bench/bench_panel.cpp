// Measures the real program against the empty-window baseline on the X display it is given:
// start-up to the mapped window, peak resident memory after it, idle CPU over a run with
// changing inputs, and the latency from a change on the simulated board to the lamp.
//
// bench_panel PANEL BASELINE   (ZELTIX_SIM_STATE names the simulated board's file)
#include "sim_board.h"
#include "state_file.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

int envInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : fallback;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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

pid_t launch(const std::string& program) {
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    return pid;
}

void stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

long procStatusKiB(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::atol(line.c_str() + field.size() + 1);
        }
    }
    return -1;
}

double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) {
        fields >> skip; // state .. cmajflt
    }
    long utime = 0;
    long stime = 0;
    fields >> utime >> stime;
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

struct StartRun {
    double milliseconds;
    long peakKiB;
};

StartRun startOnce(Display& display, const std::string& program) {
    display.drain();
    const auto start = Clock::now();
    const pid_t pid = launch(program);
    const xcb_window_t window = display.waitForMappedWindow(20s);
    const auto mapped = Clock::now();
    if (window == 0) {
        std::fprintf(stderr, "bench_panel: %s never mapped a window\n", program.c_str());
        stop(pid);
        std::exit(1);
    }
    std::this_thread::sleep_for(300ms); // let the first frame finish
    const long peak = procStatusKiB(pid, "VmHWM");
    stop(pid);
    return {std::chrono::duration<double, std::milli>(mapped - start).count(), peak};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_panel PANEL BASELINE\n");
        return 2;
    }
    const std::string panel = argv[1];
    const std::string baseline = argv[2];
    const int runs = envInt("BENCH_RUNS", 9);
    const int idleSeconds = envInt("BENCH_IDLE_SECONDS", 60);
    Display display;
    tarvel::sim::SharedState board =
        tarvel::sim::SharedState::openFile(tarvel::sim::defaultStatePath());
    board.reset();

    // Start-up and memory, the two programs in turn so that drift hits both alike.
    std::vector<double> panelStart, baseStart, panelPeak, basePeak;
    startOnce(display, panel); // warm the caches for both
    startOnce(display, baseline);
    for (int i = 0; i < runs; ++i) {
        const StartRun p = startOnce(display, panel);
        const StartRun b = startOnce(display, baseline);
        panelStart.push_back(p.milliseconds);
        baseStart.push_back(b.milliseconds);
        panelPeak.push_back(static_cast<double>(p.peakKiB));
        basePeak.push_back(static_cast<double>(b.peakKiB));
    }
    const double ps = median(panelStart), bs = median(baseStart);
    const double pm = median(panelPeak), bm = median(basePeak);
    std::printf("| Start-up to mapped window | %.1f ms | %.1f ms | %.2f | 1.10 | %s |\n", ps, bs,
                ps / bs, ps / bs <= 1.10 ? "met" : "missed");
    std::printf("| Peak resident memory | %.0f KiB | %.0f KiB | %.2f | 1.10 | %s |\n", pm, bm,
                pm / bm, pm / bm <= 1.10 ? "met" : "missed");

    // Idle cost and latency, on one running panel.
    display.drain();
    const pid_t pid = launch(panel);
    const xcb_window_t window = display.waitForMappedWindow(20s);
    std::this_thread::sleep_for(1500ms);
    const double cpuBefore = cpuSeconds(pid);
    for (int second = 0; second < idleSeconds; ++second) {
        board.updateLines([&](tarvel::sim::SimState& s) {
            s.isoInputs = static_cast<std::uint16_t>(second * 40503);
        });
        std::this_thread::sleep_for(1s);
    }
    const double share = (cpuSeconds(pid) - cpuBefore) / idleSeconds * 100;
    std::printf("| Idle CPU over %d s, inputs changing | %.3f %% of a core | | | 0.1 %% | %s |\n",
                idleSeconds, share, share <= 0.1 ? "met" : "missed");

    // IN 0's lamp: its fill point in the client area.
    constexpr int LampX = 8 + 8 + 3;
    constexpr int LampY = 10 + 16 + 8;
    constexpr std::uint32_t Green = 0x008000;
    std::mt19937 rng(42);
    std::vector<double> latencies;
    bool high = (board.load().isoInputs & 1) != 0;
    for (int i = 0; i < envInt("BENCH_LATENCY_RUNS", 10); ++i) {
        // Change at a random moment within the poll interval.
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + rng() % 1000));
        high = !high;
        board.updateLines([&](tarvel::sim::SimState& s) {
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
    const double worst = *std::max_element(latencies.begin(), latencies.end());
    std::printf(
        "| Board change to lamp | median %.0f ms, worst %.0f ms | | | 1000 ms + a frame | %s |\n",
        median(latencies), worst, worst <= 1000 + 17 ? "met" : "missed");
    stop(pid);
    return 0;
}
