/*
 * Supplies a watch with its clocks and turns Ctrl-C into a request to stop. begin installs the
 * handlers, which only set a shared flag, and waitUntil looks at that flag between short sleeps,
 * so begin has to come before the first wait.
 */
#include "system_watch_clock.h"

#include <algorithm>
#include <atomic>
#include <thread>

#ifdef _WIN32
#include <windows.h>

#include <timeapi.h>
#else
#include <csignal>
#endif

namespace tarvel::io {

namespace {

std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

// The longest a stop request goes unnoticed, give or take scheduling. A deadline 250 ms away is
// slept as 100, 100 and 50 ms.
constexpr std::chrono::milliseconds WaitSlice{100};

#ifdef _WIN32
BOOL WINAPI onConsoleControl(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        // exchange returns the earlier value, so the first event is swallowed to let the program
        // finish its work.
        if (stopRequested.exchange(true)) {
            return FALSE; // the second: the system's own handler ends the program
        }
        return TRUE;
    }
    return FALSE;
}
#else
extern "C" void onStopSignal(int /*signal*/) {
    stopRequested = true;
}
#endif

} // namespace

void SystemWatchClock::begin() {
#ifdef _WIN32
    // Asks Windows for 1 ms timer resolution; with its coarser default, sleeps would overrun short
    // intervals.
    timeBeginPeriod(1);
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
#else
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Restores the default action once the handler has run, so a second signal of the same kind
    // ends a program that is slow to stop.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

std::chrono::steady_clock::time_point SystemWatchClock::now() {
    return std::chrono::steady_clock::now();
}

std::chrono::system_clock::time_point SystemWatchClock::wallNow() {
    return std::chrono::system_clock::now();
}

// Returns true at the deadline and false on a stop. The flag is tested first, so a stop wins even
// when the deadline has already passed.
bool SystemWatchClock::waitUntil(std::chrono::steady_clock::time_point deadline) {
    while (!stopRequested) {
        const auto current = std::chrono::steady_clock::now();
        if (current >= deadline) {
            return true;
        }
        std::this_thread::sleep_until(std::min(deadline, current + WaitSlice));
    }
    return false;
}

} // namespace tarvel::io
