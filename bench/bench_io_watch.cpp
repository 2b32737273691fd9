// tarvel-io watch at its finest interval, 1 ms, on the simulated board for a minute, with the
// inputs changing every second:
// - its CPU, all of the process's run time as the kernel counts it, against the wall time;
// - the share of its polls that started on time, from what it says of late ones at the end;
// - the changes it reported, against the changes made;
// - for the record, the floor beneath the CPU figure: a thread of this program that does nothing
//   but sleep to the same 1 ms deadlines for as long, measured at the same time.
//
// bench_io_watch TARVEL_IO (ZELTIX_SIM_STATE names the simulated board's file;
// BENCH_IDLE_SECONDS, 60 unless set, how long it watches)
#include "bench_support.h"
#include "board_rules.h"
#include "state_file.h"

#include <bit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace bench;
using namespace std::chrono_literals;

// The share of a core that sleeping to a deadline every millisecond takes, for the given time.
double sleepFloor(std::chrono::seconds length) {
    const auto start = Clock::now();
    wakeEveryMillisecond(length);
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return cpuSecondsOf(usage) / std::chrono::duration<double>(Clock::now() - start).count() * 100;
}

// One change a second, at the middle of each second of the watch started then, each a
// different word; the lines changed in all.
int changeInputsEverySecond(tarvel::stand_in::StateFile& board, Clock::time_point started,
                            int seconds) {
    int changes = 0;
    std::uint16_t inputs = 0;
    for (int second = 0; second < seconds; ++second) {
        std::this_thread::sleep_until(started + std::chrono::milliseconds(500 + 1000 * second));
        const auto next = static_cast<std::uint16_t>((second + 1) * 40503);
        changes += std::popcount(static_cast<unsigned>(next ^ inputs));
        inputs = next;
        board.updateLines([&](tarvel::stand_in::BoardState& s) { s.isoInputs = inputs; });
    }
    return changes;
}

struct Polls {
    double all = 0;
    double late = 0;

    double onTimePercent() const { return (all - late) / all * 100; }
};

// From what watch said at its end, which it says only when some polls ran late; otherwise
// every poll of its seconds was on time.
Polls pollsOf(const std::string& said, int seconds) {
    Polls polls{seconds * 1000.0, 0};
    std::smatch found;
    if (std::regex_search(said, found, std::regex(R"((\d+) of (\d+) polls ran late)"))) {
        polls.late = std::stod(found[1]);
        polls.all = std::stod(found[2]);
    }
    return polls;
}

// The changes watch reported: its lines after the first values of the twenty lines.
int changesReported(const std::string& output) {
    std::istringstream lines(output);
    int reported = -20;
    for (std::string line; std::getline(lines, line);) {
        ++reported;
    }
    return reported;
}

struct Watched {
    double cpuShare = 0;
    Polls polls;
    int reported = 0;
    int changes = 0;
    double floorShare = 0;
};

void printReport(const Watched& watched, int seconds) {
    const double onTime = watched.polls.onTimePercent();
    std::printf("| tarvel-io watch --interval 1, %d s, inputs changing | figure | goal | |\n",
                seconds);
    std::printf("|---|---|---|---|\n");
    std::printf("| CPU | %.2f %% of a core | 2 %% | %s |\n", watched.cpuShare,
                verdict(watched.cpuShare <= 2));
    std::printf("| Polls on time | %.3f %% (%.0f of %.0f late) | 99 %% | %s |\n", onTime,
                watched.polls.late, watched.polls.all, verdict(onTime >= 99));
    std::printf("| Changes reported | %d of %d | all | %s |\n", watched.reported, watched.changes,
                verdict(watched.reported == watched.changes));
    std::printf("| CPU of a thread that only sleeps to 1 ms deadlines, meanwhile | %.2f %% of a "
                "core | for the record | |\n",
                watched.floorShare);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_io_watch TARVEL_IO\n");
        return 2;
    }
    const int watchSeconds = envInt("BENCH_IDLE_SECONDS", 60);
    tarvel::stand_in::StateFile board = freshSimulatedBoard();
    const auto scratch = scratchFolder("bench_io_watch");
    const auto out = scratch / "out";
    const auto err = scratch / "err";

    const Spawned watch = spawn(
        {argv[1], "watch", "--interval", "1", "--for", std::to_string(watchSeconds)}, out, err);
    Watched watched;
    std::thread floor([&] { watched.floorShare = sleepFloor(std::chrono::seconds(watchSeconds)); });
    watched.changes = changeInputsEverySecond(board, watch.started, watchSeconds);
    const Finished finished = finish(watch);
    floor.join();
    if (!finished.succeeded) {
        std::fprintf(stderr, "bench_io_watch: tarvel-io failed: %s\n", contents(err).c_str());
        return 1;
    }
    watched.cpuShare = finished.cpuShare;
    watched.polls = pollsOf(contents(err), watchSeconds);
    watched.reported = changesReported(contents(out));
    std::filesystem::remove_all(scratch);

    printReport(watched, watchSeconds);
    return 0;
}
