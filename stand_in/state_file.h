// Where the simulated board keeps its state: the state file, which the panel (through the
// stand-in library) and zeltix-sim share. What a driver call does when the file cannot be
// used is board_connection.h's; how long a use waits is wait_policy.h's.
//
// Every use of the file reads it whole under its lock and checks it again, so a file cut short,
// copied over or replaced meanwhile is never read as a state nor written into, and a reader
// never sees half of another process's change. There is no mapping: a file cut short under a
// mapping kills the process that touches it.
#pragma once

#include "board_rules.h"
#include "state_format.h"
#include "wait_policy.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace tarvel::stand_in {

class StateFileHandle;

// The file's lock was held by another program for longer than a use waits. Nothing was read
// from the file nor written into it.
class StateFileHeld : public StateFileError {
public:
    explicit StateFileHeld(const std::filesystem::path& path);
};

// Opens the state file: StateFileHandle::open, or what a test puts in its place.
using StateFileOpener =
    std::function<std::unique_ptr<StateFileHandle>(const std::filesystem::path& path)>;

// $ZELTIX_SIM_STATE if set; else, on POSIX systems, zeltix-sim.state in $XDG_RUNTIME_DIR, else
// state in a per-user directory (mode 0700) under the system's temporary directory, made if
// missing; on Windows, zeltix-sim.state in a folder ZELTIX of the local application data.
// Throws StateFileError when that directory cannot be made or is not safely ours.
std::filesystem::path defaultStatePath();

class StateFile {
public:
    // Opens the state file at path, creating it (for this user alone) when missing, and checks
    // it. Never follows a symbolic link and never changes a file it refuses; an empty file of
    // this user's is a board not yet made, and is given the initial state. Each use, this
    // first one as well, waits at most wait for the lock and for a passing error to pass.
    // Throws StateFileHeld when the lock stays held, StateFileError otherwise.
    static StateFile openFile(const std::filesystem::path& path,
                              std::chrono::milliseconds wait = ToolCommandWait,
                              const StateFileOpener& opener = {});

    // The same without the first use: the file is opened, made when missing, and checked at
    // its first use.
    static StateFile attach(const std::filesystem::path& path, std::chrono::milliseconds wait,
                            const StateFileOpener& opener = {});

    // How long each use from now on waits.
    void waitAtMost(std::chrono::milliseconds wait);

    StateFile(StateFile&&) noexcept;
    StateFile& operator=(StateFile&&) noexcept;
    ~StateFile();

    // Each of these uses the file the path names at that moment: once the file has been removed
    // or another moved into its place, the one there now, opened and checked as openFile does.
    // A process forked from the one that opened the file opens it again, so that parent and
    // child never share one lock. An error that may pass (an interrupted or failed read, a file
    // of the wrong size or contents that another program may be writing) is tried again until
    // the wait is over; only what is still wrong then is a verdict on the file. Each throws
    // StateFileHeld or StateFileError, having written nothing, when the file cannot be used.
    // One thread at a time.
    //
    // Each board, 0 to MaxSimulatedBoards - 1, has lines of its own; one past them has every
    // line 0 and keeps nothing written to it.
    BoardState load(std::uint32_t board = 0) const;
    // count is at most MaxSimulatedBoards. The lines of a board no longer counted are kept.
    void storeBoardCount(std::uint32_t count);
    // Applies change to board board's line registers as one step that no other process's use of
    // the file comes between. change sees the board's whole state; what it does to the board
    // count is dropped.
    void updateLines(const std::function<void(BoardState&)>& change, std::uint32_t board = 0);
    // One board, every board's lines 0.
    void reset();

private:
    struct Backing;
    explicit StateFile(std::unique_ptr<Backing> backing);
    // Runs work on the state under the file's lock, which is exclusive for a read as for a
    // write, and stores what work left when writing.
    void access(bool writing, const std::function<void(StoredState&)>& work) const;

    std::unique_ptr<Backing> backing_;
};

} // namespace tarvel::stand_in
