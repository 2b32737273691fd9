/*
 * Writes a file whole or not at all: the constructor opens a randomly named neighbour of the
 * target, the caller fills it through the stream, and putInPlace closes it and renames it over the
 * target. The destructor removes the neighbour unless the rename succeeded, so leaving early, by
 * return or exception, needs no clean-up from the caller.
 */
#include "replacing_file.h"

#include "usage_error.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

namespace tarvel::io {

namespace {

// Eight hex digits give 16^8, about 4.3 billion, names, so that runs writing the same target at
// once hardly ever share a temporary file.
std::string randomSuffix() {
    std::random_device device;
    constexpr char Hex[] = "0123456789abcdef";
    std::string suffix;
    for (int i = 0; i < 8; ++i) {
        suffix += Hex[device() % 16];
    }
    return suffix;
}

// Reads the errno left by the last failing call, so callers zero it before the operation; when it
// is still 0 the message simply ends without a cause.
std::string reason() {
    return errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
}

} // namespace

ReplacingFile::ReplacingFile(std::filesystem::path path)
    : path_(std::move(path)) {
    // For "out/run.csv" this makes "out/.run.csv.partial-" and the suffix. Staying in the target's
    // folder keeps the later rename within one file system.
    std::string name = ".";
    name += path_.filename().string();
    name += ".partial-";
    name += randomSuffix();
    temporary_ = path_.parent_path() / name;
    errno = 0;
    stream_.open(temporary_, std::ios::binary | std::ios::out | std::ios::trunc);
    if (!stream_) {
        throw RunFailure("cannot write " + path_.string() + reason());
    }
}

ReplacingFile::~ReplacingFile() {
    if (!placed_) {
        // Closed first, since Windows does not remove a file that is still open.
        stream_.close();
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

void ReplacingFile::putInPlace() {
    errno = 0;
    // Closing flushes what is buffered and can itself fail. A failure of an earlier write also
    // stays in the stream's state, so the one test below catches both.
    stream_.close();
    if (!stream_) {
        throw RunFailure("cannot write " + path_.string() + reason());
    }
    std::error_code error;
    std::filesystem::rename(temporary_, path_, error);
    if (error) {
        throw RunFailure("cannot put the recording in place as " + path_.string() + ": " +
                         error.message());
    }
    // Set only after the rename, so a failure above leaves the destructor to remove the temporary
    // file.
    placed_ = true;
}

} // namespace tarvel::io
