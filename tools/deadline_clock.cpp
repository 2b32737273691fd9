/*
 * Sleeps until an absolute deadline while watching for a request to stop. begin() installs a
 * handler that sets stopAsked, a flag the whole process shares and nothing here clears, and
 * waitUntil() polls it between short sleeps. A stop asked once therefore ends later waits too.
 */
#include "deadline_clock.h"

#include <algorithm>
#include <atomic>
#include <thread>

#ifdef _WIN32
#include <windows.h>

#include <timeapi.h>
#else
#include <csignal>
#endif

namespace tarvel {

namespace {

std::atomic<bool> stopAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

constexpr std::chrono::milliseconds Slice{50};

#ifdef _WIN32
BOOL WINAPI onControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        return FALSE;
    }
    // The second goes to the system's own handler, which ends the program.
    return stopAsked.exchange(true) ? FALSE : TRUE;
}
#else
extern "C" void onStop(int /*signal*/) {
    stopAsked = true;
}
#endif

} // namespace

void SystemDeadlineClock::begin() {
#ifdef _WIN32
    timeBeginPeriod(1);
    SetConsoleCtrlHandler(onControl, TRUE);
#else
    struct sigaction stop {};
    stop.sa_handler = onStop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESETHAND; // the second signal ends the program
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
#endif
}

DeadlineClock::TimePoint SystemDeadlineClock::now() {
    return std::chrono::steady_clock::now();
}

bool SystemDeadlineClock::waitUntil(TimePoint deadline) {
    // The flag is tested before the deadline, so a stop wins even over a deadline gone by. One 120
    // ms away is slept in about 50, 50 and 20 ms.
    for (TimePoint current = now(); !stopAsked; current = now()) {
        if (current >= deadline) {
            return true;
        }
        std::this_thread::sleep_until(std::min(deadline, current + Slice));
    }
    return false;
}

} // namespace tarvel
