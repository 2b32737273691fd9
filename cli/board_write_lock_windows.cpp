// The write lock on Windows: a mutex of the user's session, which the system gives up for a
// program that ends while it holds it.
#include "board_write_lock.h"

#include "usage_error.h"

#include <windows.h>

#include <string>

namespace tarvel::io {

namespace {

class MutexLock : public BoardWriteLock {
public:
    explicit MutexLock(HANDLE mutex)
        : mutex_(mutex) {}
    ~MutexLock() override {
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
    }

private:
    HANDLE mutex_;
};

} // namespace

std::unique_ptr<BoardWriteLock> takeBoardWriteLock() {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\tarvel-io board write lock");
    if (mutex == nullptr) {
        throw RunFailure("cannot make the board's write lock: error " +
                         std::to_string(GetLastError()));
    }
    const DWORD waited = WaitForSingleObject(mutex, static_cast<DWORD>(BoardWriteLockWait.count()));
    // Abandoned by a program that ended while it held it: held now by this one.
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
        return std::make_unique<MutexLock>(mutex);
    }
    CloseHandle(mutex);
    throw RunFailure("the board's write lock is held by another tarvel-io; most often that is "
                     "a tarvel-io stopped: resume it, or end it");
}

} // namespace tarvel::io
