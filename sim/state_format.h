// The simulated board's state file as bytes: a 32-byte file that every process using the board
// reads and writes (the panel through the stand-in library, and zeltix-sim), and the checks
// and messages for a file that is not one.
//
// Layout, little-endian as the machine stores it:
//   0  "ZELTXSIM"            magic
//   8  u32 version (1)
//  12  u32 reserved (0)
//  16  u64 lines            isolated inputs, LVTTL outside levels, data and direction
//  24  u32 board count
//  28  u32 reserved (0)
#pragma once

#include "sim_board.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace tarvel::sim {

inline constexpr std::size_t StateFileSize = 32;
// Where the state proper begins: the lines, the board count and the reserved word after it,
// all a write ever changes.
inline constexpr std::size_t StateAt = 16;

// A state file that is unsafe or not ours; what() says why, naming the file.
class StateFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The initial contents of a state file: one board, every line 0.
void writeInitialState(std::byte* bytes);

// Empty when bytes hold a state this version understands; otherwise what is wrong.
std::string formatProblem(const std::byte* bytes);

// The state that bytes, already checked, hold; and the same stored back, from StateAt on.
SimState decodeState(const std::byte* bytes);
void encodeState(const SimState& state, std::byte* bytes);

// The path in double quotes, for messages.
std::string quoted(const std::filesystem::path& path);
// What to do about a state file that cannot be used: "; remove it (...) to start the board
// afresh", with the command that removes it.
std::string removalHint(const std::filesystem::path& path);
// The error for refusing the state file at path, for the reason why, and what to do.
StateFileError refusal(const std::filesystem::path& path, const std::string& why);
// The error for failing to make the state file at path, for the reason why.
StateFileError cannotCreate(const std::filesystem::path& path, const std::string& why);
// The reason for refusing a file of the wrong size.
std::string wrongSize(std::uint64_t size);

} // namespace tarvel::sim
