/*
 * Turns the state file's bytes into a StoredState and back, and words the errors for a file that
 * cannot be used. The checks come before the decoding: formatProblem looks at a whole image, and
 * decodeState then copies the fields without looking at them again. boardView and storeBoardLines
 * sit between the stored words and one board's registers, through unpackLines and packLines.
 * Nothing here opens a file or keeps state between calls; callers pass the buffers.
 */
#include "state_format.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tarvel::stand_in {

namespace {

constexpr char Magic[8] = {'Z', 'E', 'L', 'T', 'X', 'S', 'I', 'M'};
constexpr std::uint32_t Version = 2;
constexpr std::size_t VersionAt = 8;
constexpr std::size_t BoardCountAt = StateAt;
constexpr std::size_t LinesAt = 24;
// The first lies in the header, which only writeInitialState fills; the second lies past StateAt,
// so encodeState writes it again each time.
constexpr std::size_t ReservedAt[] = {12, 20};

// Where the lines of board begin.
constexpr std::size_t linesAt(std::uint32_t board) {
    // Board 3, for example, begins at 24 + 8 * 3 = 48.
    return LinesAt + sizeof(std::uint64_t) * board;
}

// Copies instead of casting the pointer, since a byte buffer need not be aligned for T. No bounds
// are checked.
template <typename T> T readPlain(const std::byte* bytes, std::size_t at) {
    T value;
    std::memcpy(&value, bytes + at, sizeof value);
    return value;
}

template <typename T> void writePlain(std::byte* bytes, std::size_t at, T value) {
    std::memcpy(bytes + at, &value, sizeof value);
}

} // namespace

std::string quoted(const std::filesystem::path& path) {
    std::string text = path.string();
    text.insert(text.begin(), '"');
    text.push_back('"');
    return text;
}

std::uint64_t packLines(const BoardState& state) {
    // Each field is widened before its shift: a narrow one would be promoted to int only, too
    // small to shift by 32. Inputs 0x0001 with direction 0xFF give 0xFF00000001.
    return std::uint64_t{state.isoInputs} | std::uint64_t{state.lvttlOutside} << 16 |
           std::uint64_t{state.lvttlData} << 24 | std::uint64_t{state.lvttlDir} << 32;
}

// Each cast keeps the low bits alone, which cuts off the neighbouring fields. The board count in
// state is left as it was.
void unpackLines(std::uint64_t word, BoardState& state) {
    state.isoInputs = static_cast<std::uint16_t>(word);
    state.lvttlOutside = static_cast<std::uint8_t>(word >> 16);
    state.lvttlData = static_cast<std::uint8_t>(word >> 24);
    state.lvttlDir = static_cast<std::uint8_t>(word >> 32);
}

std::string removalHint(const std::filesystem::path& path) {
#if defined(_WIN32)
    const std::string remove = "del ";
#else
    const std::string remove = "rm ";
#endif
    return "; remove it (" + remove + quoted(path) + ") to start the board afresh";
}

StateFileError refusal(const std::filesystem::path& path, const std::string& why) {
    StateFileError error("refusing the simulated board's state file " + quoted(path) + ": " + why +
                         removalHint(path));
    return error;
}

StateFileError cannotCreate(const std::filesystem::path& path, const std::string& why) {
    StateFileError error("cannot create the simulated board's state file " + quoted(path) + ": " +
                         why);
    return error;
}

std::string wrongSize(std::uint64_t size) {
    return "it is " + std::to_string(size) + " bytes long, not " + std::to_string(StateFileSize);
}

std::optional<std::string> anotherLayout(const std::byte* bytes, std::size_t count) {
    // The length is tested first, so that a file shorter than 12 bytes is never read past its end.
    // A file of this very layout gives nothing, since then its size alone is wrong.
    if (count < VersionAt + sizeof Version || std::memcmp(bytes, Magic, sizeof Magic) != 0 ||
        readPlain<std::uint32_t>(bytes, VersionAt) == Version) {
        return std::nullopt;
    }
    const auto layout = readPlain<std::uint32_t>(bytes, VersionAt);
    return "it is a state file of layout " + std::to_string(layout) + ", " +
           (layout < Version ? "which older versions of zeltix-sim wrote"
                             : "newer than this version's") +
           "; this version reads layout " + std::to_string(Version) + " alone";
}

// Reads up to StateFileSize bytes, so the caller must have that many. Magic and version come first
// because the later offsets mean something only in this layout.
std::string formatProblem(const std::byte* bytes) {
    if (std::memcmp(bytes, Magic, sizeof Magic) != 0) {
        return "it is not a simulated board's state file";
    }
    if (readPlain<std::uint32_t>(bytes, VersionAt) != Version) {
        return "it has an unknown format version";
    }
    if (std::any_of(std::begin(ReservedAt), std::end(ReservedAt),
                    [&](std::size_t at) { return readPlain<std::uint32_t>(bytes, at) != 0; })) {
        return "its reserved fields are not zero";
    }
    if (readPlain<std::uint32_t>(bytes, BoardCountAt) > MaxSimulatedBoards) {
        return "it counts more than " + std::to_string(MaxSimulatedBoards) + " boards";
    }
    // Checks the slots past the board count too, since decodeState loads them all.
    for (std::uint32_t board = 0; board < MaxSimulatedBoards; ++board) {
        if ((readPlain<std::uint64_t>(bytes, linesAt(board)) & ~PackedLinesMask) != 0) {
            return "the line registers of board " + std::to_string(board) + " hold unknown bits";
        }
    }
    return {};
}

BoardState boardView(const StoredState& stored, std::uint32_t board) {
    BoardState view;
    view.boardCount = stored.boardCount;
    // Unpacking 0 clears all four registers of view, so a board out of range needs no case of its
    // own.
    unpackLines(board < MaxSimulatedBoards ? stored.lines[board] : 0, view);
    return view;
}

void storeBoardLines(StoredState& stored, std::uint32_t board, const BoardState& view) {
    if (board < MaxSimulatedBoards) {
        stored.lines[board] = packLines(view);
    }
}

StoredState decodeState(const std::byte* bytes) {
    StoredState state;
    state.boardCount = readPlain<std::uint32_t>(bytes, BoardCountAt);
    for (std::uint32_t board = 0; board < MaxSimulatedBoards; ++board) {
        state.lines[board] = readPlain<std::uint64_t>(bytes, linesAt(board));
    }
    return state;
}

// bytes is the start of the whole image, not of the part at StateAt. The 16 bytes before StateAt
// are left alone, so they must already be there if the image is to pass formatProblem.
void encodeState(const StoredState& state, std::byte* bytes) {
    writePlain(bytes, BoardCountAt, state.boardCount);
    writePlain(bytes, ReservedAt[1], std::uint32_t{0});
    for (std::uint32_t board = 0; board < MaxSimulatedBoards; ++board) {
        writePlain(bytes, linesAt(board), state.lines[board]);
    }
}

void writeInitialState(std::byte* bytes) {
    // Must come first, as the later steps write over it; it is also what zeroes the reserved word
    // at 12.
    std::memset(bytes, 0, StateFileSize);
    std::memcpy(bytes, Magic, sizeof Magic);
    writePlain(bytes, VersionAt, Version);
    encodeState(StoredState{}, bytes);
}

} // namespace tarvel::stand_in
