// A command run in a child process through the shell, so that a crash or an abort shows as a
// status the test can check rather than ending the test itself.
#pragma once

#include "temp_dir.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace tarvel::testing {

struct ChildRun {
    int status = -1; // the exit status; -1 when it did not exit but was killed by a signal
    std::string out;
    std::string err;
};

// The text in single quotes, as one word of a shell command line.
inline std::string shellQuoted(const std::string& text) {
    std::string word = "'";
    for (const char c : text) {
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}

// Runs command, a shell command line; stderr goes by way of errFile.
inline ChildRun runChild(const std::string& command, const std::filesystem::path& errFile) {
    const std::string line = command + " 2>'" + errFile.string() + "'";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    ChildRun run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        run.out += buffer;
    }
    const int status = ::pclose(pipe);
    // A shell that outlives its command reports a signal as 128 plus its number.
    if (WIFEXITED(status) && WEXITSTATUS(status) < 128) {
        run.status = WEXITSTATUS(status);
    }
    run.err = testing::readFile(errFile);
    return run;
}

} // namespace tarvel::testing
