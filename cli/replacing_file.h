// A file written under a temporary name beside the one it is for, and renamed to it only once
// whole: a run that ends early, even by a crash, never leaves half a file under the user's
// name, nor touches a file of that name already there.
#pragma once

#include <filesystem>
#include <fstream>

namespace tarvel::io {

class ReplacingFile {
public:
    // Creates the temporary file, ".NAME.partial-XXXXXXXX" in the folder of path. Throws
    // RunFailure, saying why, when it cannot.
    explicit ReplacingFile(std::filesystem::path path);
    // Removes the temporary file unless it was put in place.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    std::ostream& stream() { return stream_; }
    const std::filesystem::path& temporaryPath() const { return temporary_; }

    // Closes the file and renames it to path, in place of any file there. Throws RunFailure
    // when the file could not be written whole or renamed.
    void putInPlace();

private:
    std::filesystem::path path_;
    std::filesystem::path temporary_;
    std::ofstream stream_;
    bool placed_ = false;
};

} // namespace tarvel::io
