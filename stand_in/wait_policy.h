// The wait policy of the simulated board's state file: how long a use of the file waits for its
// lock and for what may pass, how it pauses between two tries, and how often a program on a
// private board looks for the file again. Every wait the stand-in and zeltix-sim make on the
// file is one of these, and the bounded lock wait below is the one way either waits for the
// lock.
#pragma once

#include <algorithm>
#include <chrono>
#include <thread>

namespace tarvel::stand_in {

// A driver call is made from the panel's window thread, which must answer the window manager
// and repaint while another program holds the lock: it waits well under a second, yet many
// times the moment of one read and one write, which is all another program's use holds the
// lock for.
inline constexpr std::chrono::milliseconds DriverCallWait{150};

// A command of zeltix-sim, which a person or a script waits for: long enough that a busy
// machine never fails it, short enough that a person at the terminal never wonders.
inline constexpr std::chrono::milliseconds ToolCommandWait{1000};

// Once a driver call has found the lock held, the calls after it wait only a moment, and so does
// a private board's look again: a program that polls the board keeps its pace instead of
// waiting the whole DriverCallWait at every call, and the moment of another program's use is
// still waited out.
inline constexpr std::chrono::milliseconds LockKnownHeldWait{10};

// How often a program on a private board looks again at the path for a state file to use:
// seldom enough that the calls between cost nothing, soon enough that the board is shared again
// as a person watches, once the file is mended or removed.
inline constexpr std::chrono::seconds LookAgainEvery{1};

// The pause between two tries of a use or of the lock: short at first, so that a lock held for
// the moment of another program's use is had at once, and never long, so that a program that
// tries again sooner does not win every time.
class Backoff {
public:
    void pause() {
        std::this_thread::sleep_for(pause_);
        pause_ = std::min(pause_ * 2, Longest);
    }

private:
    static constexpr std::chrono::microseconds Longest{1000};
    std::chrono::microseconds pause_{50};
};

// The bounded lock wait. Neither system's lock call waits for a bounded time, so both
// platforms wait as tries of one that does not wait: tryOnce, then a Backoff pause, until
// tryOnce takes the lock (true) or deadline has passed (false). Tries once at least, so that a
// use that waits for nothing still has a free lock. Whatever tryOnce throws ends the wait.
template <typename TryOnce>
bool boundedLockWait(std::chrono::steady_clock::time_point deadline, TryOnce tryOnce) {
    for (Backoff backoff;; backoff.pause()) {
        if (tryOnce()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
    }
}

} // namespace tarvel::stand_in
