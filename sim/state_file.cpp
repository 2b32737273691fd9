#include "state_file.h"

#include "mapped_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace tarvel::sim {

namespace {

constexpr char Magic[8] = {'Z', 'E', 'L', 'T', 'X', 'S', 'I', 'M'};
constexpr std::uint32_t Version = 1;
constexpr std::size_t VersionAt = 8;
constexpr std::size_t LinesAt = 16;
constexpr std::size_t BoardCountAt = 24;
constexpr std::size_t ReservedAt[] = {12, 28};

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
    // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) on "\"" + string + "\"".
    std::string text(1, '"');
    text += path.string();
    text += '"';
    return text;
}

StateFileError refusal(const std::filesystem::path& path, const std::string& why) {
    StateFileError error("refusing the simulated board's state file " + quoted(path) + ": " + why);
    return error;
}

std::string wrongSize(std::uint64_t size) {
    return "it is " + std::to_string(size) + " bytes long, not " + std::to_string(StateFileSize);
}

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
    if ((readPlain<std::uint64_t>(bytes, LinesAt) & ~PackedLinesMask) != 0) {
        return "its line registers hold unknown bits";
    }
    return {};
}

void writeInitialState(std::byte* bytes) {
    std::memset(bytes, 0, StateFileSize);
    std::memcpy(bytes, Magic, sizeof Magic);
    writePlain(bytes, VersionAt, Version);
    writePlain(bytes, LinesAt, packLines(SimState{}));
    writePlain(bytes, BoardCountAt, SimState{}.boardCount);
}

struct SharedState::Mapping {
    std::byte* bytes = nullptr;
    std::unique_ptr<MappedFile> file; // none for a private board
    alignas(8) std::byte memory[StateFileSize]{};

    std::atomic_ref<std::uint64_t> lines() const {
        return std::atomic_ref(*reinterpret_cast<std::uint64_t*>(bytes + LinesAt));
    }
    std::atomic_ref<std::uint32_t> boardCount() const {
        return std::atomic_ref(*reinterpret_cast<std::uint32_t*>(bytes + BoardCountAt));
    }
};

SharedState::SharedState(std::unique_ptr<Mapping> mapping)
    : mapping_(std::move(mapping)) {}
SharedState::SharedState(SharedState&&) noexcept = default;
SharedState& SharedState::operator=(SharedState&&) noexcept = default;
SharedState::~SharedState() = default;

SharedState SharedState::inMemory() {
    auto mapping = std::make_unique<Mapping>();
    mapping->bytes = mapping->memory;
    writeInitialState(mapping->bytes);
    return SharedState(std::move(mapping));
}

SharedState SharedState::openFile(const std::filesystem::path& path) {
    auto mapping = std::make_unique<Mapping>();
    mapping->file = mapStateFile(path);
    mapping->bytes = mapping->file->bytes();
    return SharedState(std::move(mapping));
}

bool SharedState::intact() const {
    return mapping_->file == nullptr || mapping_->file->intact();
}

SimState SharedState::load() const {
    SimState state;
    state.boardCount = mapping_->boardCount().load();
    unpackLines(mapping_->lines().load(), state);
    return state;
}

void SharedState::storeBoardCount(std::uint32_t count) {
    mapping_->boardCount().store(count);
}

void SharedState::updateLines(const std::function<void(SimState&)>& change) {
    auto lines = mapping_->lines();
    std::uint64_t before = lines.load();
    std::uint64_t after = 0;
    do {
        SimState state;
        unpackLines(before, state);
        change(state);
        after = packLines(state);
    } while (!lines.compare_exchange_weak(before, after));
}

void SharedState::reset() {
    mapping_->lines().store(packLines(SimState{}));
    mapping_->boardCount().store(SimState{}.boardCount);
}

} // namespace tarvel::sim
