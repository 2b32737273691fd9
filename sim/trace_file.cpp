/*
 * Takes the trace's path from the environment, where an unset and an empty variable both mean no
 * trace, and words the error for one that cannot be written.
 */
#include "trace_file.h"

#include "state_format.h"

#include <cstdlib>

namespace tarvel::sim {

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

std::runtime_error cannotWriteTrace(const std::filesystem::path& path, const std::string& why) {
    return std::runtime_error("cannot write the trace " + quoted(path) + ": " + why);
}

} // namespace tarvel::sim
