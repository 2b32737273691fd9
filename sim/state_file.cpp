#include "state_file.h"

#include "state_file_handle.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>

namespace tarvel::sim {

namespace {

// Holds the file's lock for a scope, giving it up however the scope ends.
class HeldLock {
public:
    HeldLock(StateFileHandle& file, bool exclusive)
        : file_(file) {
        file_.lock(exclusive);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock() { file_.unlock(); }

private:
    StateFileHandle& file_;
};

// Reads the whole file into bytes, or throws the refusal that says what it is instead.
void readChecked(const StateFileHandle& file, const std::filesystem::path& path, std::byte* bytes) {
    // One byte more than a state file holds: a read that gets it, or gets less than a whole
    // file, tells a file of the wrong size without asking for its size at every use.
    std::array<std::byte, StateFileSize + 1> read{};
    if (const std::size_t got = file.read(read.data(), read.size()); got != StateFileSize) {
        if (const std::uint64_t size = file.size(); size != StateFileSize) {
            throw refusal(path, sizeProblem(path, read.data(), got, size));
        }
        throw refusal(path, "it was cut short while it was read");
    }
    std::copy_n(read.begin(), StateFileSize, bytes);
    if (const std::string problem = formatProblem(bytes); !problem.empty()) {
        throw refusal(path, problem);
    }
}

} // namespace

struct SharedState::Backing {
    std::filesystem::path path;
    std::unique_ptr<StateFileHandle> file; // none for a private board
    StoredState privateBoard;
};

SharedState::SharedState(std::unique_ptr<Backing> backing)
    : backing_(std::move(backing)) {}
SharedState::SharedState(SharedState&&) noexcept = default;
SharedState& SharedState::operator=(SharedState&&) noexcept = default;
SharedState::~SharedState() = default;

SharedState SharedState::inMemory() {
    return SharedState(std::make_unique<Backing>());
}

SharedState SharedState::openFile(const std::filesystem::path& path) {
    auto backing = std::make_unique<Backing>();
    backing->path = path;
    backing->file = StateFileHandle::open(path);
    SharedState state(std::move(backing));
    state.load(); // refuses a file that is not a state file before anyone uses it
    return state;
}

void SharedState::access(bool writing, const std::function<void(StoredState&)>& work) const {
    Backing& backing = *backing_;
    if (backing.file == nullptr) {
        work(backing.privateBoard);
        return;
    }
    // A file that the path no longer names is given up for the one it names now, which may in
    // turn be replaced before its lock is held.
    for (int attempt = 0; attempt < 3; ++attempt) {
        {
            const HeldLock held(*backing.file, writing);
            if (backing.file->isNamedBy(backing.path)) {
                alignas(8) std::byte bytes[StateFileSize];
                readChecked(*backing.file, backing.path, bytes);
                StoredState state = decodeState(bytes);
                work(state);
                if (writing) {
                    encodeState(state, bytes);
                    backing.file->write(StateAt, bytes + StateAt, StateFileSize - StateAt);
                }
                return;
            }
        }
        backing.file = StateFileHandle::open(backing.path);
    }
    throw refusal(backing.path, "it keeps being replaced");
}

SimState SharedState::load(std::uint32_t board) const {
    SimState loaded;
    access(false, [&](const StoredState& state) { loaded = boardView(state, board); });
    return loaded;
}

void SharedState::storeBoardCount(std::uint32_t count) {
    if (count > MaxSimulatedBoards) {
        throw std::invalid_argument("the simulated driver reports at most " +
                                    std::to_string(MaxSimulatedBoards) + " boards");
    }
    access(true, [&](StoredState& state) { state.boardCount = count; });
}

void SharedState::updateLines(const std::function<void(SimState&)>& change, std::uint32_t board) {
    access(true, [&](StoredState& state) {
        SimState view = boardView(state, board);
        change(view);
        storeBoardLines(state, board, view);
    });
}

bool SharedState::isPrivate() const {
    return backing_->file == nullptr;
}

void SharedState::reset() {
    access(true, [](StoredState& state) { state = StoredState{}; });
}

} // namespace tarvel::sim
