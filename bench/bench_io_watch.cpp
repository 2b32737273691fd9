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
#include "sim_board.h"
#include "state_file.h"

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const char* verdict(bool met) {
    return met ? "met" : "missed";
}

double cpuSecondsOf(const rusage& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The share of a core that sleeping to a deadline every millisecond takes, for the given time.
double sleepFloor(std::chrono::seconds length) {
    const auto start = Clock::now();
    for (auto due = start; due < start + length;) {
        due += 1ms;
        std::this_thread::sleep_until(due);
    }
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
    const char* seconds = std::getenv("BENCH_IDLE_SECONDS");
    const int watchSeconds = seconds != nullptr ? std::atoi(seconds) : 60;
    tarvel::sim::SharedState board =
        tarvel::sim::SharedState::openFile(tarvel::sim::defaultStatePath());
    board.reset();

    const auto scratch = std::filesystem::temp_directory_path() / "bench_io_watch";
    std::filesystem::create_directories(scratch);
    const std::string out = (scratch / "out").string();
    const std::string err = (scratch / "err").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string forSeconds = std::to_string(watchSeconds);
    std::vector<const char*> args = {
        argv[1], "watch", "--interval", "1", "--for", forSeconds.c_str(), nullptr};
    pid_t pid = 0;
    const auto started = Clock::now();
    if (posix_spawn(&pid, argv[1], &files, nullptr, const_cast<char* const*>(args.data()),
                    environ) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    posix_spawn_file_actions_destroy(&files);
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
        board.updateLines([&](tarvel::sim::SimState& s) { s.isoInputs = inputs; });
    }

    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    floor.join();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_io_watch: tarvel-io failed: %s\n", contents(err).c_str());
        return 1;
    }
    const double cpuShare = cpuSecondsOf(usage) / wallSeconds * 100;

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
