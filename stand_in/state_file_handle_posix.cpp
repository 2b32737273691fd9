// The state file on POSIX systems: a private, regular file of this user's, never
// reached through a symbolic link, locked with flock, which every open of the file shares, even
// two in one process.
#include "posix_file.h"
#include "state_file.h"
#include "state_file_handle.h"
#include "wait_policy.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel::stand_in {

namespace {

// Counts the forks this process came out of: a child's handles, opened before, see a count of
// their parent's. Told by fork itself, so no use of the file has to ask the process's id.
std::atomic<unsigned> forksSoFar{0};

unsigned forksCounted() {
    static const bool counting = [] {
        return ::pthread_atfork(nullptr, nullptr, [] { ++forksSoFar; }) == 0;
    }();
    return counting ? forksSoFar.load() : 0;
}

std::filesystem::path directoryOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// A fresh state, whole, into the new file open as fd, for this user alone whatever the umask.
bool writeFresh(int fd) {
    alignas(8) std::byte initial[StateFileSize];
    writeInitialState(initial);
    return ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
           ::pwrite(fd, initial, sizeof initial, 0) == ssize_t{sizeof initial};
}

// Writes a fresh state under a temporary name beside path, then links it into place, so no
// other process ever opens a half-written file. For file systems that cannot make a file
// without a name: a process that dies between the two leaves the temporary file behind.
void createNamedThenLinked(const std::filesystem::path& path) {
    std::string pattern = (directoryOf(path) / ".zeltix-sim.XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        throw cannotCreate(path, systemError(errno));
    }
    const FileDescriptor file(fd);
    const bool written = writeFresh(fd);
    const int writeError = errno;
    const bool linked = written && (::link(pattern.c_str(), path.c_str()) == 0 || errno == EEXIST);
    const int linkError = errno;
    ::unlink(pattern.c_str());
    if (!linked) {
        throw cannotCreate(path, systemError(written ? linkError : writeError));
    }
}

// Writes a fresh state into a file that has no name yet, then links it into place, so no other
// process ever opens a half-written file, and a process that dies before leaves nothing
// behind. A file that appeared meanwhile wins.
void createStateFile(const std::filesystem::path& path) {
#ifdef O_TMPFILE
    const int fd =
        ::open(directoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        const FileDescriptor file(fd);
        if (!writeFresh(fd)) {
            throw cannotCreate(path, systemError(errno));
        }
        // Linking a descriptor by its own name needs a privilege; by its name under /proc, none.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            errno == EEXIST) {
            return;
        }
        const int linkError = errno;
        if (linkError != ENOENT || ::access("/proc/self/fd", F_OK) == 0) {
            throw cannotCreate(path, systemError(linkError));
        }
    } else if (errno != EOPNOTSUPP && errno != EISDIR) {
        throw cannotCreate(path, systemError(errno));
    }
#endif
    createNamedThenLinked(path);
}

int openExisting(const std::filesystem::path& path) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Never waits: whatever is planted there, a FIFO or a device, is opened at once, to be
        // refused.
        const int fd =
            ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd >= 0) {
            return fd;
        }
        if (errno == ELOOP) {
            throw refusal(path, "it is a symbolic link");
        }
        if (errno != ENOENT) {
            throw StateFileError("cannot open the simulated board's state file " + quoted(path) +
                                 ": " + systemError(errno));
        }
        createStateFile(path);
    }
    throw StateFilePassingError("cannot open the simulated board's state file " + quoted(path) +
                                ": it keeps disappearing");
}

// Whether a failed call on the file may succeed when made again.
bool mayPass(int error) {
    return error == EINTR || error == EAGAIN || error == EWOULDBLOCK || error == EIO ||
           error == ESTALE;
}

[[noreturn]] void fail(const std::string& doing, const std::filesystem::path& path, int error) {
    failedUse(doing, path, systemError(error), mayPass(error));
}

class PosixStateFile : public StateFileHandle {
public:
    PosixStateFile(std::filesystem::path path, int fd, const struct stat& opened)
        : path_(std::move(path))
        , fd_(fd)
        , device_(opened.st_dev)
        , inode_(opened.st_ino)
        , openedAfter_(forksCounted()) {}

    bool lock(std::chrono::steady_clock::time_point deadline) override {
        return boundedLockWait(deadline, [this] {
            for (;;) {
                if (::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0) {
                    return true;
                }
                if (errno == EWOULDBLOCK) {
                    return false;
                }
                if (errno != EINTR) {
                    throw refusal(path_, "it cannot be locked: " + systemError(errno));
                }
            }
        });
    }
    void unlock() override { ::flock(fd_.get(), LOCK_UN); }

    // The open file keeps its inode in use, so no other file can take its number: the path
    // names this file exactly while it names that device and inode.
    bool isNamedBy(const std::filesystem::path& path) const override {
        struct stat named {};
        return ::lstat(path.c_str(), &named) == 0 && named.st_dev == device_ &&
               named.st_ino == inode_;
    }

    // A forked child has the same open file, and with it the same lock.
    bool inheritedFromAnotherProcess() const override { return forksSoFar != openedAfter_; }

    std::uint64_t size() const override {
        struct stat info {};
        if (::fstat(fd_.get(), &info) != 0) {
            fail("inspect", path_, errno);
        }
        return static_cast<std::uint64_t>(info.st_size);
    }

    std::size_t read(std::byte* bytes, std::size_t count) const override {
        for (;;) {
            const ssize_t got = ::pread(fd_.get(), bytes, count, 0);
            if (got >= 0) {
                return static_cast<std::size_t>(got);
            }
            if (errno != EINTR) {
                fail("read", path_, errno);
            }
        }
    }

    // A write cut short goes on with the rest, so that the call that fails says why.
    void write(std::size_t at, const std::byte* bytes, std::size_t count) override {
        std::size_t done = 0;
        while (done < count) {
            const ssize_t put =
                ::pwrite(fd_.get(), bytes + done, count - done, static_cast<off_t>(at + done));
            if (put > 0) {
                done += static_cast<std::size_t>(put);
            } else if (put == 0 || errno != EINTR) {
                fail("write", path_, put == 0 ? EIO : errno);
            }
        }
    }

private:
    std::filesystem::path path_;
    FileDescriptor fd_;
    dev_t device_;
    ino_t inode_;
    unsigned openedAfter_;
};

// The system's temporary directory, or why there is none: TMPDIR may name something missing or
// not a directory at all.
std::filesystem::path temporaryDirectory() {
    std::error_code error;
    std::filesystem::path dir = std::filesystem::temp_directory_path(error);
    if (error) {
        const char* named = std::getenv("TMPDIR");
        throw StateFileError(
            "cannot use the temporary directory" +
            (named != nullptr && *named != 0 ? " " + quoted(named) : std::string()) + ": " +
            error.message() + "; set ZELTIX_SIM_STATE to name a file for the " +
            "simulated board's state");
    }
    return dir;
}

} // namespace

std::filesystem::path defaultStatePath() {
    if (const char* named = std::getenv("ZELTIX_SIM_STATE"); named != nullptr && *named != 0) {
        return named;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime != nullptr && *runtime == '/') {
        return std::filesystem::path(runtime) / "zeltix-sim.state";
    }
    const std::filesystem::path dir =
        temporaryDirectory() / ("zeltix-sim-" + std::to_string(::geteuid()));
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        throw StateFileError("cannot create the directory " + quoted(dir) + ": " +
                             systemError(errno));
    }
    // Someone else may have made it first, in a shared temporary directory: use it only if it
    // is a real directory of ours that nobody else can enter.
    struct stat info {};
    if (::lstat(dir.c_str(), &info) != 0) {
        throw StateFileError("cannot inspect the directory " + quoted(dir) + ": " +
                             systemError(errno));
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        throw StateFileError("refusing the directory " + quoted(dir) +
                             ": it is not a private directory of this user's");
    }
    return dir / "state";
}

std::unique_ptr<StateFileHandle> StateFileHandle::open(const std::filesystem::path& path) {
    FileDescriptor file(openExisting(path));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        throw refusal(path, systemError(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        throw refusal(path, "it is not a regular file");
    }
    if (info.st_uid != ::geteuid()) {
        throw refusal(path, "it belongs to another user");
    }
    return std::make_unique<PosixStateFile>(path, file.release(), info);
}

} // namespace tarvel::stand_in
