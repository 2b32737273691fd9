// Where the simulated board keeps its state: the state file, which the panel (through the
// stand-in library) and zeltix-sim share, or, when that file cannot be trusted, a private board
// in this process's memory.
//
// Every use of the file reads it whole under its lock and checks it again, so a file cut short,
// copied over or replaced meanwhile is never read as a state nor written into, and a reader
// never sees half of another process's change. There is no mapping: a file cut short under a
// mapping kills the process that touches it.
#pragma once

#include "sim_board.h"
#include "state_format.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace tarvel::sim {

class StateFileHandle;

// $ZELTIX_SIM_STATE if set; else, on POSIX systems, zeltix-sim.state in $XDG_RUNTIME_DIR, else
// state in a per-user directory (mode 0700) under the system's temporary directory, made if
// missing; on Windows, zeltix-sim.state in a folder ZELTIX of the local application data.
// Throws StateFileError when that directory cannot be made or is not safely ours.
std::filesystem::path defaultStatePath();

class SharedState {
public:
    // Opens the state file at path, creating it (for this user alone) when missing, and checks
    // it. Never follows a symbolic link and never changes a file it refuses. Throws
    // StateFileError.
    static SharedState openFile(const std::filesystem::path& path);

    // A private board in this process's memory, in the initial state.
    static SharedState inMemory();

    SharedState(SharedState&&) noexcept;
    SharedState& operator=(SharedState&&) noexcept;
    ~SharedState();

    // Each of these uses the file the path names at that moment: once the file has been removed
    // or another moved into its place, the one there now, opened and checked as openFile does.
    // Each throws StateFileError, having written nothing, when the file is no longer one to use.
    // One thread at a time.
    // Each board, 0 to MaxSimulatedBoards - 1, has lines of its own; one past them has every
    // line 0 and keeps nothing written to it.
    SimState load(std::uint32_t board = 0) const;
    // count is at most MaxSimulatedBoards. The lines of a board no longer counted are kept.
    void storeBoardCount(std::uint32_t count);
    // Applies change to board board's line registers as one step that no other process's use of
    // the file comes between. change sees the board's whole state; what it does to the board
    // count is dropped.
    void updateLines(const std::function<void(SimState&)>& change, std::uint32_t board = 0);
    // One board, every board's lines 0.
    void reset();

    // A board in this process's memory alone, which no other program sees.
    bool isPrivate() const;

private:
    struct Backing;
    explicit SharedState(std::unique_ptr<Backing> backing);
    // Runs work on the state under the file's lock, shared unless writing, and stores what work
    // left when writing.
    void access(bool writing, const std::function<void(StoredState&)>& work) const;

    std::unique_ptr<Backing> backing_;
};

} // namespace tarvel::sim
