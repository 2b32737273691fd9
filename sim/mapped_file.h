// Inside the stand-in: the state file as each platform maps it. The checks every platform
// shares are in state_file.h.
#pragma once

#include "state_file.h"

#include <cstddef>
#include <filesystem>
#include <memory>

namespace tarvel::sim {

class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    virtual ~MappedFile() = default;
    // StateFileSize bytes, aligned for the atomic words, shared with every other mapping.
    virtual std::byte* bytes() const = 0;
    // False once touching bytes() could fault, the file having been cut short.
    virtual bool intact() const = 0;
};

// Opens (creating it when missing) and maps the state file; throws StateFileError for a file
// that is unsafe or not a state file, having changed nothing.
std::unique_ptr<MappedFile> mapStateFile(const std::filesystem::path& path);

} // namespace tarvel::sim
