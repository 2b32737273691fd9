// Files of another user's, as someone else may leave them where the simulated board looks. Only
// root can make them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace tarvel::testing {

inline bool canGiveFilesAway() {
    return ::geteuid() == 0;
}

// Gives the file at path to the user nobody.
inline void giveToAnotherUser(const std::filesystem::path& path) {
    if (::chown(path.c_str(), 65534, 65534) != 0) {
        ADD_FAILURE() << "cannot give " << path << " to another user";
    }
}

} // namespace tarvel::testing
