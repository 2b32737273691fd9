// Inside the stand-in: the state file as each platform opens, locks, reads and writes it, with
// plain reads and writes. StateFile (state_file.h) checks what it reads.
#pragma once

#include "state_format.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace tarvel::stand_in {

// A failure of the system that may pass when the use is tried again: an interrupted call, a
// resource busy for a moment, an I/O error of a network share or of another program's write.
// what() names the file and gives the system's own words.
class StateFilePassingError : public StateFileError {
public:
    using StateFileError::StateFileError;
};

// Throws the error for a failed use of the file at path, doing what it names ("read"), in the
// system's words: one that may pass when tried again, or one that will not.
[[noreturn]] inline void failedUse(const std::string& doing, const std::filesystem::path& path,
                                   const std::string& systemWords, bool mayPass) {
    const std::string message = "cannot " + doing + " the simulated board's state file " +
                                quoted(path) + ": " + systemWords + removalHint(path);
    if (mayPass) {
        throw StateFilePassingError(message);
    }
    throw StateFileError(message);
}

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

    // The file's lock, exclusive, which every program using the file holds around each use of
    // it, a read alone as well as a read and its write: a lock shared by readers would let
    // readers that poll keep a writer out for as long as they poll. Waits for it through the
    // bounded lock wait (wait_policy.h) until deadline at most: false when another program
    // holds it still. Throws StateFileError.
    virtual bool lock(std::chrono::steady_clock::time_point deadline) = 0;
    virtual void unlock() = 0;

    // False once path no longer names this file: it was removed, or another file was moved or
    // linked into its place.
    virtual bool isNamedBy(const std::filesystem::path& path) const = 0;

    // True in a process forked from the one that opened the file: the two would share one
    // lock, and each take it while the other holds it.
    virtual bool inheritedFromAnotherProcess() const { return false; }

    // Each throws StateFilePassingError for a failure that may pass, StateFileError for one
    // that will not.
    virtual std::uint64_t size() const = 0;
    // Reads up to count bytes from the start and says how many came: fewer at the file's end.
    virtual std::size_t read(std::byte* bytes, std::size_t count) const = 0;
    // Writes count bytes at offset at; throws when not all of them could be written.
    virtual void write(std::size_t at, const std::byte* bytes, std::size_t count) = 0;
};

// Gives the file's lock up however the scope that took it ends.
class HeldLock {
public:
    explicit HeldLock(StateFileHandle& file)
        : file_(file) {}
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock() { file_.unlock(); }

private:
    StateFileHandle& file_;
};

} // namespace tarvel::stand_in
