// Where the stand-in writes its call trace, a line for every call: the file ZELTIX_SIM_TRACE
// names, so that what a program asks of the board can be watched, for example that it stops
// asking once its window has closed.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace tarvel::stand_in {

// The file ZELTIX_SIM_TRACE names, if it names one.
std::optional<std::filesystem::path> namedTraceFile();

// Opens path for appending, making it for this user alone when it is missing. Writes only
// into a regular file of this user's: a symbolic link is never followed, and a FIFO or device
// is never waited for nor written. Throws std::runtime_error, saying
// "cannot write the trace "PATH": REASON", for anything else.
std::FILE* openTraceFile(const std::filesystem::path& path);

// Throws the error of a trace that cannot be written when trace names the simulated board's
// state file, state, which the trace's lines would spoil.
void refuseTraceIntoTheState(const std::filesystem::path& trace,
                             const std::optional<std::filesystem::path>& state);

// The error for a trace at path that cannot be written, for the reason why.
std::runtime_error cannotWriteTrace(const std::filesystem::path& path, const std::string& why);

} // namespace tarvel::stand_in
