// Temporary directories that cannot hold the simulated board's state, as a user's environment
// can name them: without ZELTIX_SIM_STATE or XDG_RUNTIME_DIR the state goes under TMPDIR.
#pragma once

#include "temp_dir.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace tarvel::testing {

struct UnusableTempDirCase {
    const char* name;
    // Plants what TMPDIR then names, inside dir.
    std::function<std::filesystem::path(const std::filesystem::path& dir)> plant;
};

inline const UnusableTempDirCase UnusableTempDirCases[] = {
    {"Missing",
     [](const auto& dir) {
         return dir / "missing";
     }},
    {"PlainFile",
     [](const auto& dir) {
         testing::writeFile(dir / "file", "not a directory");
         return dir / "file";
     }},
};

inline void PrintTo(const UnusableTempDirCase& c, std::ostream* out) {
    *out << c.name;
}

// A shell prefix for a command line that leaves only tmpdir to hold the state.
inline std::string onlyTempDir(const std::filesystem::path& tmpdir) {
    return "env -u ZELTIX_SIM_STATE -u XDG_RUNTIME_DIR TMPDIR='" + tmpdir.string() + "' ";
}

} // namespace tarvel::testing
