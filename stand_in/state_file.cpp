#include "state_file.h"

#include "state_file_handle.h"
#include "wait_policy.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>

namespace tarvel::stand_in {

namespace {

using Clock = std::chrono::steady_clock;

// Reads the whole file into bytes, or throws what it is instead. An empty file is a board not
// yet made: it is given the initial state first. A refusal that may be another program's write
// caught half way, as cp makes it (cut short, then written anew), is thrown as one that may
// pass: it is the verdict only if it is still so when the use has waited enough.
void readChecked(StateFileHandle& file, const std::filesystem::path& path, std::byte* bytes) {
    // One byte more than a state file holds: a read that gets it, or gets less than a whole
    // file, tells a file of the wrong size without asking for its size at every use.
    std::array<std::byte, StateFileSize + 1> read{};
    const std::size_t got = file.read(read.data(), read.size());
    if (got == 0 && file.size() == 0) {
        writeInitialState(read.data());
        file.write(0, read.data(), StateFileSize);
    } else if (got != StateFileSize) {
        const std::uint64_t size = file.size();
        // A state file of another layout is so for good; any other size may be a write in
        // progress.
        if (const std::optional<std::string> layout = anotherLayout(read.data(), got)) {
            throw refusal(path, *layout);
        }
        throw StateFilePassingError(refusal(path, wrongSize(size)).what());
    }
    std::copy_n(read.begin(), StateFileSize, bytes);
    if (const std::string problem = formatProblem(bytes); !problem.empty()) {
        throw StateFilePassingError(refusal(path, problem).what());
    }
}

} // namespace

StateFileHeld::StateFileHeld(const std::filesystem::path& path)
    : StateFileError("the simulated board's state file " + quoted(path) +
                     " is held by another program; most often that is a zeltix-sim stopped "
                     "with Ctrl-Z: resume it with fg, or end it") {}

struct StateFile::Backing {
    std::filesystem::path path;
    std::unique_ptr<StateFileHandle> file;
    std::chrono::milliseconds wait{};
    StateFileOpener opener;
};

StateFile::StateFile(std::unique_ptr<Backing> backing)
    : backing_(std::move(backing)) {}
StateFile::StateFile(StateFile&&) noexcept = default;
StateFile& StateFile::operator=(StateFile&&) noexcept = default;
StateFile::~StateFile() = default;

StateFile StateFile::attach(const std::filesystem::path& path, std::chrono::milliseconds wait,
                            const StateFileOpener& opener) {
    auto backing = std::make_unique<Backing>();
    backing->path = path;
    backing->wait = wait;
    backing->opener = opener ? opener : StateFileOpener(&StateFileHandle::open);
    backing->file = backing->opener(path);
    return StateFile(std::move(backing));
}

StateFile StateFile::openFile(const std::filesystem::path& path, std::chrono::milliseconds wait,
                              const StateFileOpener& opener) {
    StateFile state = attach(path, wait, opener);
    state.load(); // refuses a file that is not a state file before anyone uses it
    return state;
}

void StateFile::waitAtMost(std::chrono::milliseconds wait) {
    backing_->wait = wait;
}

void StateFile::access(bool writing, const std::function<void(StoredState&)>& work) const {
    Backing& backing = *backing_;
    // One deadline for the whole use: the bounded lock wait waits for the lock until then, and
    // what may pass is tried again, whole, until then.
    const Clock::time_point deadline = Clock::now() + backing.wait;
    // What went wrong at the last try, the verdict once the wait is over; empty while the lock
    // was held by another program.
    std::string lastProblem;
    // Opens the file the path names now, unless that is what may pass.
    const auto reopen = [&] {
        try {
            backing.file = backing.opener(backing.path);
        } catch (const StateFilePassingError& problem) {
            lastProblem = problem.what();
        }
    };
    bool replacedBefore = false;
    for (Backoff backoff;; backoff.pause()) {
        if (backing.file->inheritedFromAnotherProcess()) {
            backing.file = backing.opener(backing.path);
        }
        bool replaced = false;
        if (!backing.file->lock(deadline)) {
            lastProblem.clear();
        } else if (const HeldLock held(*backing.file); !backing.file->isNamedBy(backing.path)) {
            replaced = true;
        } else {
            try {
                alignas(8) std::byte bytes[StateFileSize];
                readChecked(*backing.file, backing.path, bytes);
                StoredState state = decodeState(bytes);
                work(state);
                if (writing) {
                    encodeState(state, bytes);
                    backing.file->write(StateAt, bytes + StateAt, StateFileSize - StateAt);
                }
                return;
            } catch (const StateFilePassingError& problem) {
                lastProblem = problem.what();
            }
        }
        // A file that the path no longer names is given up for the one it names now, which may
        // in turn be replaced before its lock is held. The first replacement is followed even
        // by a use that waits for nothing.
        if (replaced) {
            lastProblem = refusal(backing.path, "it keeps being replaced").what();
            reopen();
            if (!std::exchange(replacedBefore, true)) {
                continue;
            }
        }
        if (Clock::now() >= deadline) {
            if (lastProblem.empty()) {
                throw StateFileHeld(backing.path);
            }
            throw StateFileError(lastProblem);
        }
    }
}

BoardState StateFile::load(std::uint32_t board) const {
    BoardState loaded;
    access(false, [&](const StoredState& state) { loaded = boardView(state, board); });
    return loaded;
}

void StateFile::storeBoardCount(std::uint32_t count) {
    if (count > MaxSimulatedBoards) {
        throw std::invalid_argument("the simulated driver reports at most " +
                                    std::to_string(MaxSimulatedBoards) + " boards");
    }
    access(true, [&](StoredState& state) { state.boardCount = count; });
}

void StateFile::updateLines(const std::function<void(BoardState&)>& change, std::uint32_t board) {
    access(true, [&](StoredState& state) {
        BoardState view = boardView(state, board);
        change(view);
        storeBoardLines(state, board, view);
    });
}

void StateFile::reset() {
    access(true, [](StoredState& state) { state = StoredState{}; });
}

} // namespace tarvel::stand_in
