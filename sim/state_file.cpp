#include "state_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel::sim {

namespace {

constexpr char Magic[8] = {'Z', 'E', 'L', 'T', 'X', 'S', 'I', 'M'};
constexpr std::uint32_t Version = 1;
constexpr std::size_t VersionAt = 8;
constexpr std::size_t LinesAt = 16;
constexpr std::size_t BoardCountAt = 24;
constexpr std::size_t ReservedAt[] = {12, 28};

std::string quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

std::string systemError(int error) {
    return std::strerror(error);
}

template <typename T> T readPlain(const std::byte* bytes, std::size_t at) {
    T value;
    std::memcpy(&value, bytes + at, sizeof value);
    return value;
}

template <typename T> void writePlain(std::byte* bytes, std::size_t at, T value) {
    std::memcpy(bytes + at, &value, sizeof value);
}

// Empty when bytes hold a state this version understands; otherwise what is wrong.
std::string formatProblem(const std::byte* bytes) {
    if (std::memcmp(bytes, Magic, sizeof Magic) != 0) {
        return "it is not a simulated board's state file";
    }
    if (readPlain<std::uint32_t>(bytes, VersionAt) != Version) {
        return "it has an unknown format version";
    }
    if (std::any_of(std::begin(ReservedAt), std::end(ReservedAt),
                    [&](std::size_t at) { return readPlain<std::uint32_t>(bytes, at) != 0; })) {
        return "its reserved fields are not zero";
    }
    if ((readPlain<std::uint64_t>(bytes, LinesAt) & ~PackedLinesMask) != 0) {
        return "its line registers hold unknown bits";
    }
    return {};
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

} // namespace

void writeInitialState(std::byte* bytes) {
    std::memset(bytes, 0, StateFileSize);
    std::memcpy(bytes, Magic, sizeof Magic);
    writePlain(bytes, VersionAt, Version);
    writePlain(bytes, LinesAt, packLines(SimState{}));
    writePlain(bytes, BoardCountAt, SimState{}.boardCount);
}

std::filesystem::path defaultStatePath() {
    if (const char* named = std::getenv("ZELTIX_SIM_STATE"); named != nullptr && *named != 0) {
        return named;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime != nullptr && *runtime == '/') {
        return std::filesystem::path(runtime) / "zeltix-sim.state";
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zeltix-sim-" + std::to_string(::geteuid()));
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

struct SharedState::Mapping {
    std::byte* bytes = nullptr;
    int fd = -1; // the mapped file, kept to notice it being cut short
    alignas(8) std::byte memory[StateFileSize]{};

    ~Mapping() {
        if (fd >= 0) {
            ::munmap(bytes, StateFileSize);
            ::close(fd);
        }
    }
    std::atomic_ref<std::uint64_t> lines() const {
        return std::atomic_ref(*reinterpret_cast<std::uint64_t*>(bytes + LinesAt));
    }
    std::atomic_ref<std::uint32_t> boardCount() const {
        return std::atomic_ref(*reinterpret_cast<std::uint32_t*>(bytes + BoardCountAt));
    }
};

SharedState::SharedState(std::unique_ptr<Mapping> mapping)
    : mapping_(std::move(mapping)) {}
SharedState::SharedState(SharedState&&) noexcept = default;
SharedState& SharedState::operator=(SharedState&&) noexcept = default;
SharedState::~SharedState() = default;

SharedState SharedState::inMemory() {
    auto mapping = std::make_unique<Mapping>();
    mapping->bytes = mapping->memory;
    writeInitialState(mapping->bytes);
    return SharedState(std::move(mapping));
}

SharedState SharedState::openFile(const std::filesystem::path& path) {
    FileDescriptor file(openExisting(path));
    const auto refuse = [&](const std::string& why) {
        return StateFileError("refusing the simulated board's state file " + quoted(path) + ": " +
                              why);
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
        throw refuse("it is " + std::to_string(info.st_size) + " bytes long, not " +
                     std::to_string(StateFileSize));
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
    auto mapping = std::make_unique<Mapping>();
    mapping->bytes = static_cast<std::byte*>(bytes);
    mapping->fd = file.release();
    return SharedState(std::move(mapping));
}

bool SharedState::intact() const {
    if (mapping_->fd < 0) {
        return true;
    }
    struct stat info {};
    return ::fstat(mapping_->fd, &info) == 0 && info.st_size >= static_cast<off_t>(StateFileSize);
}

SimState SharedState::load() const {
    SimState state;
    state.boardCount = mapping_->boardCount().load();
    unpackLines(mapping_->lines().load(), state);
    return state;
}

void SharedState::storeBoardCount(std::uint32_t count) {
    mapping_->boardCount().store(count);
}

void SharedState::updateLines(const std::function<void(SimState&)>& change) {
    auto lines = mapping_->lines();
    std::uint64_t before = lines.load();
    std::uint64_t after = 0;
    do {
        SimState state;
        unpackLines(before, state);
        change(state);
        after = packLines(state);
    } while (!lines.compare_exchange_weak(before, after));
}

void SharedState::reset() {
    mapping_->lines().store(packLines(SimState{}));
    mapping_->boardCount().store(SimState{}.boardCount);
}

} // namespace tarvel::sim
