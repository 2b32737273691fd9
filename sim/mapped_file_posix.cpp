// The state file on POSIX systems: a private, regular, 32-byte file of this user's, mapped
// shared, never reached through a symbolic link.
#include "mapped_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel::sim {

namespace {

std::string systemError(int error) {
    return std::strerror(error);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Writes a fresh state under a temporary name beside path, then links it into place, so no
// other process ever opens a half-written file. A file that appeared meanwhile wins.
void createStateFile(const std::filesystem::path& path) {
    std::string pattern = (path.parent_path() / ".zeltix-sim.XXXXXX").string();
    const int fd = ::mkstemp(pattern.data()); // mode 0600
    if (fd < 0) {
        throw StateFileError("cannot create the simulated board's state file " + quoted(path) +
                             ": " + systemError(errno));
    }
    FileDescriptor file(fd);
    alignas(8) std::byte initial[StateFileSize];
    writeInitialState(initial);
    const bool written = ::write(fd, initial, sizeof initial) == ssize_t{sizeof initial};
    const int writeError = errno;
    const bool linked = written && (::link(pattern.c_str(), path.c_str()) == 0 || errno == EEXIST);
    const int linkError = errno;
    ::unlink(pattern.c_str());
    if (!linked) {
        throw StateFileError("cannot create the simulated board's state file " + quoted(path) +
                             ": " + systemError(written ? linkError : writeError));
    }
}

int openExisting(const std::filesystem::path& path) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            return fd;
        }
        if (errno == ELOOP) {
            throw StateFileError("refusing the simulated board's state file " + quoted(path) +
                                 ": it is a symbolic link");
        }
        if (errno != ENOENT) {
            throw StateFileError("cannot open the simulated board's state file " + quoted(path) +
                                 ": " + systemError(errno));
        }
        createStateFile(path);
    }
    throw StateFileError("cannot open the simulated board's state file " + quoted(path) +
                         ": it keeps disappearing");
}

class PosixMappedFile : public MappedFile {
public:
    PosixMappedFile(int fd, std::byte* bytes)
        : fd_(fd)
        , bytes_(bytes) {}
    PosixMappedFile(const PosixMappedFile&) = delete;
    PosixMappedFile& operator=(const PosixMappedFile&) = delete;
    ~PosixMappedFile() override {
        ::munmap(bytes_, StateFileSize);
        ::close(fd_);
    }
    std::byte* bytes() const override { return bytes_; }
    // The fd is kept to notice the file being cut short under the mapping.
    bool intact() const override {
        struct stat info {};
        return ::fstat(fd_, &info) == 0 && info.st_size >= static_cast<off_t>(StateFileSize);
    }

private:
    int fd_;
    std::byte* bytes_;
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

std::unique_ptr<MappedFile> mapStateFile(const std::filesystem::path& path) {
    FileDescriptor file(openExisting(path));
    const auto refuse = [&](const std::string& why) {
        return refusal(path, why);
    };
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        throw refuse(systemError(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        throw refuse("it is not a regular file");
    }
    if (info.st_uid != ::geteuid()) {
        throw refuse("it belongs to another user");
    }
    if (info.st_size != static_cast<off_t>(StateFileSize)) {
        throw refuse(wrongSize(static_cast<std::uint64_t>(info.st_size)));
    }
    // Check the contents through a plain read before mapping it writable, so that a file we
    // refuse is never written to.
    alignas(8) std::byte contents[StateFileSize];
    if (::pread(file.get(), contents, sizeof contents, 0) != ssize_t{sizeof contents}) {
        throw refuse("it cannot be read");
    }
    if (const std::string problem = formatProblem(contents); !problem.empty()) {
        throw refuse(problem);
    }
    void* bytes = ::mmap(nullptr, StateFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, file.get(), 0);
    if (bytes == MAP_FAILED) {
        throw refuse("it cannot be mapped: " + systemError(errno));
    }
    return std::make_unique<PosixMappedFile>(file.release(), static_cast<std::byte*>(bytes));
}

} // namespace tarvel::sim
