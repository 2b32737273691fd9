// Where the simulated board keeps its state: a 32-byte file mapped into every process that
// uses it (the panel through the stand-in library, and zeltix-sim), or, when that file cannot
// be trusted, a private block of memory with the same layout.
//
// Layout, little-endian as the machine stores it:
//   0  "ZELTXSIM"            magic
//   8  u32 version (1)
//  12  u32 reserved (0)
//  16  u64 lines            isolated inputs, LVTTL outside levels, data and direction
//  24  u32 board count
//  28  u32 reserved (0)
// The lines and the board count are each read and written as one atomic word, so a reader
// never sees half of a change.
#pragma once

#include "sim_board.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace tarvel::sim {

inline constexpr std::size_t StateFileSize = 32;

// A state file that is unsafe or not ours; what() says why, naming the file.
class StateFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// $ZELTIX_SIM_STATE if set; else zeltix-sim.state in $XDG_RUNTIME_DIR; else state in a
// per-user directory (mode 0700) under the system's temporary directory, made if missing.
// Throws StateFileError when that directory exists but is not safely ours.
std::filesystem::path defaultStatePath();

// The initial contents of a state file: one board, every line 0.
void writeInitialState(std::byte* bytes);

// The checks and messages that every platform's mapping of the file shares.
// Empty when bytes hold a state this version understands; otherwise what is wrong.
std::string formatProblem(const std::byte* bytes);
// The path in double quotes, for messages.
std::string quoted(const std::filesystem::path& path);
// The error for refusing the state file at path, for the reason why.
StateFileError refusal(const std::filesystem::path& path, const std::string& why);
// The reason for refusing a file of the wrong size.
std::string wrongSize(std::uint64_t size);

class SharedState {
public:
    // Maps the state file at path, creating it (mode 0600) when missing. Never follows a
    // symbolic link and never changes a file it refuses. Throws StateFileError.
    static SharedState openFile(const std::filesystem::path& path);

    // A private board in this process's memory, in the initial state.
    static SharedState inMemory();

    SharedState(SharedState&&) noexcept;
    SharedState& operator=(SharedState&&) noexcept;
    ~SharedState();

    // False once the mapped file has been cut short by someone else: touching the mapping
    // then would kill the process, so callers check first and give it up.
    bool intact() const;

    SimState load() const;
    void storeBoardCount(std::uint32_t count);
    // Applies change to the line registers as one atomic step, retried if another process
    // changed them meanwhile. change must not touch the board count.
    void updateLines(const std::function<void(SimState&)>& change);
    void reset();

private:
    struct Mapping;
    explicit SharedState(std::unique_ptr<Mapping> mapping);
    std::unique_ptr<Mapping> mapping_;
};

} // namespace tarvel::sim
