// tarvel-io record and watch at 1 ms, side by side with their floor, and record against a
// recording played back by zeltix-sim:
// - the CPU of record and of watch, each polling every millisecond for BENCH_IO_COST_SECONDS
//   (6 unless set), against a program that does nothing but wake to the same 1 ms deadlines,
//   all three run at the same time, each a process of its own measured as the kernel counts it;
//   BENCH_IO_ROUNDS (9 unless set) rounds of it, of which the median ratio counts, since what a
//   wake-up costs moves with the core it lands on and what else runs there;
// - zeltix-sim play driving one input change every 5 ms for BENCH_IO_PLAY_SECONDS (60 unless
//   set), recorded at 1 ms: the changes the recording holds against the changes played.
//
// bench_io_record TARVEL_IO ZELTIX_SIM (ZELTIX_SIM_STATE names the simulated board's file)
// bench_io_record --floor SECONDS: the floor itself, wakes to 1 ms deadlines for SECONDS.
#include "bench_support.h"
#include "recording.h"
#include "state_file.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using namespace bench;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

int secondsFrom(const char* variable, int otherwise) {
    const int seconds = envInt(variable, otherwise);
    return seconds > 0 ? seconds : otherwise;
}

// One input after another flipped every 5 ms, as a VCD that zeltix-sim plays.
int writePlayScript(const fs::path& path, int seconds) {
    std::ofstream vcd(path);
    vcd << "$timescale 1 us $end\n$scope module bench $end\n";
    for (int n = 0; n < 16; ++n) {
        vcd << "$var wire 1 " << static_cast<char>('a' + n) << " IN_" << n << " $end\n";
    }
    vcd << "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
    for (int n = 0; n < 16; ++n) {
        vcd << '0' << static_cast<char>('a' + n) << '\n';
    }
    vcd << "$end\n";
    unsigned levels = 0;
    const int changes = seconds * 200;
    for (int i = 1; i <= changes; ++i) {
        const int line = i % 16;
        levels ^= 1U << line;
        vcd << '#' << i * 5000 << '\n'
            << ((levels >> line) & 1U) << static_cast<char>('a' + line) << '\n';
    }
    vcd << '#' << (changes + 1) * 5000 << '\n';
    return changes;
}

// The value changes a recording holds after its first values, as the simulated board's own
// reader of recordings reads them.
int changesRecorded(const fs::path& vcd) {
    const tarvel::recording::Recording recording = tarvel::recording::readRecording(vcd);
    int changes = 0;
    for (std::size_t i = 1; i < recording.steps.size(); ++i) {
        changes += static_cast<int>(recording.steps[i].levels.size());
    }
    return changes;
}

// The CPU of record and watch polling every millisecond for the same seconds as the floor,
// the three at once, round after round: each one's share of a core, and record's and watch's
// against the floor's of the same round.
struct SideBySide {
    std::vector<double> floorShares, recordShares, watchShares, recordRatios, watchRatios;
};

SideBySide measureSideBySide(const std::string& tool, int seconds, int rounds,
                             const fs::path& scratch) {
    const std::string forTime = std::to_string(seconds) + "s";
    SideBySide measured;
    for (int round = 0; round < rounds; ++round) {
        const Spawned floor =
            spawn({fs::read_symlink("/proc/self/exe").string(), "--floor", std::to_string(seconds)},
                  scratch / "floor.out", scratch / "floor.err");
        const Spawned record = spawn({tool, "record", (scratch / "cost.vcd").string(), "--interval",
                                      "1ms", "--for", forTime},
                                     scratch / "record.out", scratch / "record.err");
        const Spawned watch = spawn({tool, "watch", "--interval", "1ms", "--for", forTime},
                                    scratch / "watch.out", scratch / "watch.err");
        const Finished floorRun = finish(floor);
        const Finished recordRun = finish(record);
        const Finished watchRun = finish(watch);
        if (!floorRun.succeeded || !recordRun.succeeded || !watchRun.succeeded) {
            std::fprintf(stderr, "bench_io_record: a run failed: %s%s\n",
                         contents(scratch / "record.err").c_str(),
                         contents(scratch / "watch.err").c_str());
            std::exit(1);
        }
        measured.floorShares.push_back(floorRun.cpuShare);
        measured.recordShares.push_back(recordRun.cpuShare);
        measured.watchShares.push_back(watchRun.cpuShare);
        measured.recordRatios.push_back(recordRun.cpuShare / floorRun.cpuShare);
        measured.watchRatios.push_back(watchRun.cpuShare / floorRun.cpuShare);
    }
    return measured;
}

// What record made of zeltix-sim play: the changes played, the changes the recording holds,
// and the first line record said at its end.
struct PlayedBack {
    int played = 0;
    int recorded = 0;
    std::string said;
};

// Record from before the first change until after the last.
PlayedBack measurePlayback(const std::string& tool, const std::string& sim, int seconds,
                           const fs::path& scratch) {
    const fs::path script = scratch / "script.vcd";
    const int played = writePlayScript(script, seconds);
    const fs::path recording = scratch / "played.vcd";
    const Spawned recorder = spawn({tool, "record", recording.string(), "--interval", "1ms"},
                                   scratch / "played.out", scratch / "played.err");
    // The recording's own file appears beside it once it is about to poll.
    const auto deadline = Clock::now() + 30s;
    for (bool found = false; !found && Clock::now() < deadline;) {
        for (const auto& entry : fs::directory_iterator(scratch)) {
            found = found || entry.path().filename().string().starts_with(".played.vcd.partial-");
        }
        std::this_thread::sleep_for(1ms);
    }
    std::this_thread::sleep_for(100ms); // its first poll, and the first values, well before
    const Finished playRun =
        finish(spawn({sim, "play", script.string()}, scratch / "play.out", scratch / "play.err"));
    kill(recorder.pid, SIGINT);
    const Finished recorderRun = finish(recorder);
    if (!playRun.succeeded || !recorderRun.succeeded) {
        std::fprintf(stderr, "bench_io_record: play or record failed: %s%s\n",
                     contents(scratch / "play.err").c_str(),
                     contents(scratch / "played.err").c_str());
        std::exit(1);
    }
    const std::string said = contents(scratch / "played.err");
    return {played, changesRecorded(recording), said.substr(0, said.find('\n'))};
}

void printSideBySideTable(const SideBySide& measured, int seconds, int rounds) {
    std::printf("| tarvel-io at --interval 1ms, side by side, %d rounds of %d s, medians | CPU | "
                "against the floor | rounds | goal | |\n",
                rounds, seconds);
    std::printf("|---|---|---|---|---|---|\n");
    std::printf("| A program that only wakes to 1 ms deadlines (the floor) | %.2f %% of a core | "
                "1.00 x | | | |\n",
                median(measured.floorShares));
    for (const auto& [name, shares, ratios] :
         {std::tuple{"record, all twenty lines", &measured.recordShares, &measured.recordRatios},
          std::tuple{"watch, all twenty lines", &measured.watchShares, &measured.watchRatios}}) {
        const double ratio = median(*ratios);
        const auto [low, high] = std::minmax_element(ratios->begin(), ratios->end());
        std::printf("| %s | %.2f %% of a core | %.2f x | %.2f to %.2f x | 1.5 x | %s |\n", name,
                    median(*shares), ratio, *low, *high, verdict(ratio <= 1.5));
    }
}

void printPlaybackTable(const PlayedBack& playback, int seconds) {
    std::printf("\n| record --interval 1ms of zeltix-sim play, a change every 5 ms for %d s | "
                "figure | goal | |\n",
                seconds);
    std::printf("|---|---|---|---|\n");
    std::printf("| Changes recorded | %d of %d | all | %s |\n", playback.recorded, playback.played,
                verdict(playback.recorded == playback.played));
    std::printf("| What record said | %s | | |\n", playback.said.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--floor") {
        wakeEveryMillisecond(std::chrono::seconds(std::atoi(argv[2])));
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_io_record TARVEL_IO ZELTIX_SIM\n");
        return 2;
    }
    const std::string tool = argv[1];
    const std::string sim = argv[2];
    const int costSeconds = secondsFrom("BENCH_IO_COST_SECONDS", 6);
    const int rounds = secondsFrom("BENCH_IO_ROUNDS", 9);
    const int playSeconds = secondsFrom("BENCH_IO_PLAY_SECONDS", 60);
    const fs::path scratch = scratchFolder("bench_io_record");
    freshSimulatedBoard();

    const SideBySide sideBySide = measureSideBySide(tool, costSeconds, rounds, scratch);
    const PlayedBack playback = measurePlayback(tool, sim, playSeconds, scratch);
    printSideBySideTable(sideBySide, costSeconds, rounds);
    printPlaybackTable(playback, playSeconds);
    fs::remove_all(scratch);
    return 0;
}
