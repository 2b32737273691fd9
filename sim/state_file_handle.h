// Inside the stand-in: the state file as each platform opens, locks, reads and writes it, with
// plain reads and writes. SharedState (state_file.h) checks what it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace tarvel::sim {

class StateFileHandle {
public:
    // Opens the file at path for reading and writing, first making it, whole and for this user
    // alone, when it is missing. Throws StateFileError, having changed nothing, for a symbolic
    // link, anything but a regular file, and another user's file. Its size and contents are for
    // the caller to check, under the lock, at every use.
    static std::unique_ptr<StateFileHandle> open(const std::filesystem::path& path);

    StateFileHandle() = default;
    StateFileHandle(const StateFileHandle&) = delete;
    StateFileHandle& operator=(const StateFileHandle&) = delete;
    virtual ~StateFileHandle() = default;

    // The file's lock, which every program using the file holds around each use of it:
    // exclusive around a read and its write, shared around a read alone. Throws StateFileError.
    virtual void lock(bool exclusive) = 0;
    virtual void unlock() = 0;

    // False once path no longer names this file: it was removed, or another file was moved or
    // linked into its place.
    virtual bool isNamedBy(const std::filesystem::path& path) const = 0;

    // Throws StateFileError when the file cannot be inspected.
    virtual std::uint64_t size() const = 0;
    // Reads up to count bytes from the start and says how many came: fewer at the file's end.
    virtual std::size_t read(std::byte* bytes, std::size_t count) const = 0;
    // Writes count bytes at offset at; throws StateFileError when that fails.
    virtual void write(std::size_t at, const std::byte* bytes, std::size_t count) = 0;
};

} // namespace tarvel::sim
