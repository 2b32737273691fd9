#include "trace_file.h"

#include "state_format.h"

#include <cstdlib>

namespace tarvel::stand_in {

std::optional<std::filesystem::path> namedTraceFile() {
#ifdef _WIN32
    const wchar_t* named = _wgetenv(L"ZELTIX_SIM_TRACE");
#else
    const char* named = std::getenv("ZELTIX_SIM_TRACE");
#endif
    if (named == nullptr || *named == 0) {
        return std::nullopt;
    }
    return named;
}

void refuseTraceIntoTheState(const std::filesystem::path& trace,
                             const std::optional<std::filesystem::path>& state) {
    if (!state) {
        return;
    }
    // The same file by another name, through a link or a relative path, is the same file; one
    // not made yet is told by the name alone.
    std::error_code error;
    bool same = std::filesystem::equivalent(trace, *state, error);
    if (error) {
        std::error_code traceError;
        std::error_code stateError;
        const auto tracePath = std::filesystem::weakly_canonical(trace, traceError);
        const auto statePath = std::filesystem::weakly_canonical(*state, stateError);
        same = !traceError && !stateError && tracePath == statePath;
    }
    if (same) {
        throw cannotWriteTrace(trace, "it is the simulated board's state file");
    }
}

std::runtime_error cannotWriteTrace(const std::filesystem::path& path, const std::string& why) {
    return std::runtime_error("cannot write the trace " + quoted(path) + ": " + why);
}

} // namespace tarvel::stand_in
