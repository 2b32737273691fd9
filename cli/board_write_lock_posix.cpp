// The write lock on POSIX systems: flock on a file of this user's, tarvel-io.lock in
// $XDG_RUNTIME_DIR, else tarvel-io-UID.lock in the temporary directory.
#include "board_write_lock.h"

#include "usage_error.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel::io {

namespace {

// An XDG_RUNTIME_DIR that is unset, empty or relative is passed over, since a relative path would
// give a different lock in each working directory. The user's number in the fallback name keeps
// users apart in a shared directory.
std::filesystem::path lockPath() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime != nullptr && *runtime == '/') {
        return std::filesystem::path(runtime) / "tarvel-io.lock";
    }
    std::error_code ignored;
    // Given an error code, this call returns an empty path on failure instead of throwing.
    std::filesystem::path dir = std::filesystem::temp_directory_path(ignored);
    if (dir.empty()) {
        dir = "/tmp";
    }
    return dir / ("tarvel-io-" + std::to_string(::geteuid()) + ".lock");
}

// Owns the descriptor, and with it the lock: closing the descriptor gives up the flock, as does
// the end of the process. The file itself stays, because removing it could let two programs lock
// different files under one name.
class FileLock : public BoardWriteLock {
public:
    explicit FileLock(int fd)
        : fd_(fd) {}
    ~FileLock() override { ::close(fd_); }

private:
    int fd_;
};

} // namespace

std::unique_ptr<BoardWriteLock> takeBoardWriteLock() {
    const std::filesystem::path path = lockPath();
    const std::string named = "the lock file \"" + path.string() + "\"";
    // Never through a link, and never another user's file, which they could hold for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) {
        throw RunFailure("cannot open " + named + ": " + std::strerror(errno));
    }
    // Owned before the checks, so that each throw below closes the descriptor.
    auto lock = std::make_unique<FileLock>(fd);
    struct stat info {};
    // Asks about the open descriptor and not the path, so the file checked is the very one that
    // gets locked.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        throw RunFailure("refusing " + named + ": it is not a file of this user's");
    }
    const auto deadline = std::chrono::steady_clock::now() + BoardWriteLockWait;
    // Tries without blocking, because a blocking flock has no time limit of its own. The first try
    // comes before any look at the deadline.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            throw RunFailure("cannot lock " + named + ": " + std::strerror(errno));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            throw RunFailure(named + " is held by another tarvel-io; most often that is a "
                                     "tarvel-io stopped with Ctrl-Z: resume it with fg, or end it");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return lock;
}

} // namespace tarvel::io
