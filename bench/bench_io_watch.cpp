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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_io_watch TARVEL_IO\n");
        return 2;
    }
    const int watchSeconds = envInt("BENCH_IDLE_SECONDS", 60);
    tarvel::stand_in::StateFile board =
        tarvel::stand_in::StateFile::openFile(tarvel::stand_in::defaultStatePath());
    board.reset();

    const auto scratch = std::filesystem::temp_directory_path() / "bench_io_watch";
    std::filesystem::create_directories(scratch);
    const auto out = scratch / "out";
    const auto err = scratch / "err";
    const Spawned watch = spawn(
        {argv[1], "watch", "--interval", "1", "--for", std::to_string(watchSeconds)}, out, err);
    const auto started = watch.started;
    double floorShare = 0;
    std::thread floor([&] { floorShare = sleepFloor(std::chrono::seconds(watchSeconds)); });

    // One change a second, at the middle of each second, each a different word.
    int changes = 0;
    std::uint16_t inputs = 0;
    for (int second = 0; second < watchSeconds; ++second) {
        std::this_thread::sleep_until(started + std::chrono::milliseconds(500 + 1000 * second));
        const auto next = static_cast<std::uint16_t>((second + 1) * 40503);
        changes += std::popcount(static_cast<unsigned>(next ^ inputs));
        inputs = next;
        board.updateLines([&](tarvel::stand_in::BoardState& s) { s.isoInputs = inputs; });
    }

    const Finished watched = finish(watch);
    floor.join();
    if (!watched.succeeded) {
        std::fprintf(stderr, "bench_io_watch: tarvel-io failed: %s\n", contents(err).c_str());
        return 1;
    }
    const double cpuShare = watched.cpuShare;

    // Said only when some polls ran late; otherwise every poll of the minute was on time.
    double polls = watchSeconds * 1000.0;
    double late = 0;
    std::smatch found;
    const std::string said = contents(err);
    if (std::regex_search(said, found, std::regex(R"((\d+) of (\d+) polls ran late)"))) {
        late = std::stod(found[1]);
        polls = std::stod(found[2]);
    }
    const double onTime = (polls - late) / polls * 100;

    std::istringstream lines(contents(out));
    int reported = -20; // the first values of the twenty lines
    for (std::string line; std::getline(lines, line);) {
        ++reported;
    }
    std::filesystem::remove_all(scratch);

    std::printf("| tarvel-io watch --interval 1, %d s, inputs changing | figure | goal | |\n",
                watchSeconds);
    std::printf("|---|---|---|---|\n");
    std::printf("| CPU | %.2f %% of a core | 2 %% | %s |\n", cpuShare, verdict(cpuShare <= 2));
    std::printf("| Polls on time | %.3f %% (%.0f of %.0f late) | 99 %% | %s |\n", onTime, late,
                polls, verdict(onTime >= 99));
    std::printf("| Changes reported | %d of %d | all | %s |\n", reported, changes,
                verdict(reported == changes));
    std::printf("| CPU of a thread that only sleeps to 1 ms deadlines, meanwhile | %.2f %% of a "
                "core | for the record | |\n",
                floorShare);
    return 0;
}
