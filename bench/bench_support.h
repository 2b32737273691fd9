// What the benchmarks share: reading their settings and the files their programs wrote, their
// scratch folder and the simulated board they start from, the middle of a set of measurements,
// a program's CPU, the floor that only wakes to 1 ms deadlines, and starting a program with its
// output into files.
#pragma once

#include "state_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

inline int envInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : fallback;
}

inline std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An empty folder of this name under the system's temporary directory, for what the programs
// measured write.
inline std::filesystem::path scratchFolder(const std::string& name) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The simulated board that the programs measured reach, in its initial state.
inline tarvel::stand_in::StateFile freshSimulatedBoard() {
    tarvel::stand_in::StateFile board =
        tarvel::stand_in::StateFile::openFile(tarvel::stand_in::defaultStatePath());
    board.reset();
    return board;
}

inline const char* verdict(bool met) {
    return met ? "met" : "missed";
}

// The middle of a set of measurements, which one slow run on a shared machine does not move.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double cpuSecondsOf(const rusage& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The floor of a program that polls every millisecond: it wakes to 1 ms deadlines, and does
// nothing else, for length.
inline void wakeEveryMillisecond(std::chrono::seconds length) {
    const auto start = Clock::now();
    for (auto due = start; due < start + length;) {
        due += std::chrono::milliseconds(1);
        std::this_thread::sleep_until(due);
    }
}

// The arguments as a program's argv, ended by a null pointer; they must outlive it.
inline std::vector<char*> argvOf(const std::vector<std::string>& args) {
    std::vector<char*> argv(args.size() + 1, nullptr);
    std::transform(args.begin(), args.end(), argv.begin(),
                   [](const std::string& arg) { return const_cast<char*>(arg.c_str()); });
    return argv;
}

struct Spawned {
    pid_t pid = 0;
    Clock::time_point started;
};

// Starts args[0] with its standard output and error into the files out and err; ends the
// benchmark if it cannot.
inline Spawned spawn(const std::vector<std::string>& args, const std::filesystem::path& out,
                     const std::filesystem::path& err) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv = argvOf(args);
    Spawned spawned{0, Clock::now()};
    if (posix_spawn(&spawned.pid, argv[0], &files, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&files);
    return spawned;
}

struct Finished {
    bool succeeded = false;
    double cpuShare = 0; // of a core, in percent, over the program's wall time
};

// Waits for the program to end: whether it succeeded, and its CPU as the kernel counts it.
inline Finished finish(const Spawned& spawned) {
    int status = 0;
    rusage usage{};
    wait4(spawned.pid, &status, 0, &usage);
    const double wall = std::chrono::duration<double>(Clock::now() - spawned.started).count();
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, cpuSecondsOf(usage) / wall * 100};
}

} // namespace bench
