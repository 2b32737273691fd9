// Inside the stand-in: the state file as each platform maps it, and the checks every
// platform shares.
#pragma once

#include "state_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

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

// Empty when bytes hold a state this version understands; otherwise what is wrong.
std::string formatProblem(const std::byte* bytes);

std::string quoted(const std::filesystem::path& path);
StateFileError refusal(const std::filesystem::path& path, const std::string& why);
std::string wrongSize(std::uint64_t size);

} // namespace tarvel::sim
