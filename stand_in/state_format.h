// The simulated boards' state file as bytes: a file that every process using the boards reads
// and writes (the panel through the stand-in library, and zeltix-sim), and the checks and
// messages for a file that is not one.
//
// Layout 2, little-endian as the machine stores it:
//   0  "ZELTXSIM"            magic
//   8  u32 version (2)
//  12  u32 reserved (0)
//  16  u32 board count      0 to MaxSimulatedBoards
//  20  u32 reserved (0)
//  24  u64 lines[16]        board n's at 24 + 8n: isolated inputs, LVTTL outside levels, data
//                           and direction, as packLines packs them
// A file of any other layout is refused, with a message that names its layout.
#pragma once

#include "board_rules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace tarvel::stand_in {

inline constexpr std::size_t StateFileSize = 24 + 8 * MaxSimulatedBoards;
// Where the state proper begins: the board count, the reserved word after it and every board's
// lines, all a write ever changes.
inline constexpr std::size_t StateAt = 16;

// A board's line registers as the layout keeps them, in one word: isolated inputs in bits 0 to
// 15, LVTTL outside levels 16 to 23, data 24 to 31, direction 32 to 39, every other bit 0.
std::uint64_t packLines(const BoardState& state);
void unpackLines(std::uint64_t word, BoardState& state);
inline constexpr std::uint64_t PackedLinesMask = 0xFF'FFFF'FFFFull;

// What a state file holds: the board count and the lines of every board it has room for.
struct StoredState {
    std::uint32_t boardCount = 1;
    std::array<std::uint64_t, MaxSimulatedBoards> lines{}; // packed, as packLines packs them
    friend bool operator==(const StoredState&, const StoredState&) = default;
};

// Board board as a program sees it; a board past those stored has every line 0.
BoardState boardView(const StoredState& stored, std::uint32_t board);
// Stores the lines of view as board board's; those of a board past the stored are dropped. The
// board count is left as it is.
void storeBoardLines(StoredState& stored, std::uint32_t board, const BoardState& view);

// A state file that is unsafe or not ours; what() says why, naming the file.
class StateFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The initial contents of a state file: one board, every line 0.
void writeInitialState(std::byte* bytes);

// Empty when bytes hold a state this version understands; otherwise what is wrong.
std::string formatProblem(const std::byte* bytes);
// When the count bytes read of a file of the wrong size begin a state file of another layout:
// what is wrong with it, which its layout tells; otherwise nothing.
std::optional<std::string> anotherLayout(const std::byte* bytes, std::size_t count);

// The state that bytes, already checked, hold; and the same stored back, from StateAt on.
StoredState decodeState(const std::byte* bytes);
void encodeState(const StoredState& state, std::byte* bytes);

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

} // namespace tarvel::stand_in
