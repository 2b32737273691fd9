// The state file on Windows: a file of this user's in the user's own local
// application data, readable and writable by its owner alone, never reached through a
// symbolic link or other reparse point, locked with LockFileEx. Held open, it cannot be removed
// or replaced: it is opened without FILE_SHARE_DELETE, so Windows refuses both while a program
// uses it.
#include "state_file.h"
#include "state_file_handle.h"
#include "wait_policy.h"
#include "windows_file.h"

#include <sddl.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tarvel::stand_in {

namespace {

// Writes a fresh state under a temporary name beside path, with a DACL that lets this user
// alone in, then links it into place, so that no other process ever opens a half-written
// file. The temporary name goes when its handle closes, however the process ends; the linked
// one stays. A file that appeared meanwhile wins.
void createStateFile(const std::filesystem::path& path) {
    std::vector<BYTE> user = currentUser();
    wchar_t* userText = nullptr;
    if (!ConvertSidToStringSidW(user.data(), &userText)) {
        throw cannotCreate(path, systemError(GetLastError()));
    }
    const std::wstring sddl = L"D:P(A;;FA;;;" + std::wstring(userText) + L")";
    LocalFree(userText);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
        throw cannotCreate(path, systemError(GetLastError()));
    }
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    const std::filesystem::path temporary =
        path.parent_path() / (".zeltix-sim." + std::to_string(GetCurrentProcessId()) + "." +
                              std::to_string(GetTickCount64()) + ".tmp");
    const Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  &attributes, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    LocalFree(descriptor);
    if (!file.valid()) {
        throw cannotCreate(path, systemError(GetLastError()));
    }
    alignas(8) std::byte initial[StateFileSize];
    writeInitialState(initial);
    DWORD count = 0;
    if (!WriteFile(file.get(), initial, StateFileSize, &count, nullptr) || count != StateFileSize) {
        throw cannotCreate(path, systemError(GetLastError()));
    }
    if (!CreateHardLinkW(path.c_str(), temporary.c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
        throw cannotCreate(path, systemError(GetLastError()));
    }
}

HANDLE openExisting(const std::filesystem::path& path) {
    // A file being made is held for a moment in a way that refuses other opens; such a refusal
    // is waited out, briefly.
    int sharingRefusals = 0;
    for (int attempt = 0; attempt < 3;) {
        // A reparse point is opened as itself, not followed, so it can be refused.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            return file;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION && ++sharingRefusals < 100) {
            Sleep(1);
            continue;
        }
        if (error != ERROR_FILE_NOT_FOUND) {
            throw StateFileError("cannot open the simulated board's state file " + quoted(path) +
                                 ": " + systemError(error));
        }
        createStateFile(path);
        ++attempt;
    }
    throw StateFilePassingError("cannot open the simulated board's state file " + quoted(path) +
                                ": it keeps disappearing");
}

OVERLAPPED at(std::size_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    return position;
}

// Whether a failed call on the file may succeed when made again: a range locked for the moment
// of another program's use, which Windows refuses to read or write through, or a network
// share that came back.
bool mayPass(DWORD error) {
    return error == ERROR_LOCK_VIOLATION || error == ERROR_SHARING_VIOLATION ||
           error == ERROR_OPERATION_ABORTED || error == ERROR_NETNAME_DELETED ||
           error == ERROR_UNEXP_NET_ERR || error == ERROR_IO_DEVICE;
}

[[noreturn]] void fail(const std::string& doing, const std::filesystem::path& path, DWORD error) {
    failedUse(doing, path, systemError(error), mayPass(error));
}

bool sameTime(const FILETIME& a, const FILETIME& b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

class WindowsStateFile : public StateFileHandle {
public:
    WindowsStateFile(std::filesystem::path path, HANDLE file)
        : path_(std::move(path))
        , file_(file) {}

    // A program that polls the board in a tight loop would win nearly every race of the bounded
    // lock wait, and keep a writer out for seconds: a waiting program first takes a second
    // range, the turnstile, and keeps it while it waits, and every program must pass the
    // turnstile to take the lock. Once the lock is given up, the one at the turnstile has it
    // next.
    bool lock(std::chrono::steady_clock::time_point deadline) override {
        bool atTheTurnstile = false;
        const bool locked = boundedLockWait(deadline, [&] {
            atTheTurnstile = atTheTurnstile || tryRange(TurnstileAt, 1);
            return atTheTurnstile && tryRange(0, StateFileSize);
        });
        if (atTheTurnstile) {
            unlockRange(TurnstileAt, 1);
        }
        return locked;
    }
    void unlock() override { unlockRange(0, StateFileSize); }

    // Windows refuses to remove the open file or to move another over it, since it is open
    // without FILE_SHARE_DELETE; what is left to tell is a file that another system (Wine's
    // host, a file server) put in its place. Told by what the path and the open file say of
    // their times, size and attributes: asked of the path without opening it, since a handle
    // opened and closed at every use is kept by Wine's server for as long as any program holds
    // a lock on the file.
    bool isNamedBy(const std::filesystem::path& path) const override {
        WIN32_FILE_ATTRIBUTE_DATA named{};
        BY_HANDLE_FILE_INFORMATION mine{};
        return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &named) &&
               GetFileInformationByHandle(file_.get(), &mine) &&
               named.dwFileAttributes == mine.dwFileAttributes &&
               sameTime(named.ftCreationTime, mine.ftCreationTime) &&
               sameTime(named.ftLastWriteTime, mine.ftLastWriteTime) &&
               named.nFileSizeHigh == mine.nFileSizeHigh && named.nFileSizeLow == mine.nFileSizeLow;
    }

    std::uint64_t size() const override {
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file_.get(), &size)) {
            fail("inspect", path_, GetLastError());
        }
        return static_cast<std::uint64_t>(size.QuadPart);
    }

    std::size_t read(std::byte* bytes, std::size_t count) const override {
        OVERLAPPED start = at(0);
        DWORD got = 0;
        if (!ReadFile(file_.get(), bytes, static_cast<DWORD>(count), &got, &start) &&
            GetLastError() != ERROR_HANDLE_EOF) {
            fail("read", path_, GetLastError());
        }
        return got;
    }

    void write(std::size_t offset, const std::byte* bytes, std::size_t count) override {
        OVERLAPPED position = at(offset);
        DWORD put = 0;
        if (!WriteFile(file_.get(), bytes, static_cast<DWORD>(count), &put, &position)) {
            fail("write", path_, GetLastError());
        }
        if (put != count) {
            fail("write", path_, ERROR_DISK_FULL);
        }
    }

private:
    // Far past anything read or written: Windows refuses reads and writes of a locked range.
    static constexpr std::size_t TurnstileAt = std::size_t{1} << 30;

    bool tryRange(std::size_t offset, DWORD length) {
        OVERLAPPED start = at(offset);
        if (LockFileEx(file_.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, length,
                       0, &start)) {
            return true;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
            return false;
        }
        throw refusal(path_, "it cannot be locked: " + systemError(error));
    }
    void unlockRange(std::size_t offset, DWORD length) {
        OVERLAPPED start = at(offset);
        UnlockFileEx(file_.get(), 0, length, 0, &start);
    }

    std::filesystem::path path_;
    Handle file_;
};

} // namespace

std::filesystem::path defaultStatePath() {
    if (const wchar_t* named = _wgetenv(L"ZELTIX_SIM_STATE"); named != nullptr && *named != 0) {
        return named;
    }
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local == nullptr || *local == 0) {
        throw StateFileError("LOCALAPPDATA is not set, so there is no place for the simulated "
                             "board's state; set ZELTIX_SIM_STATE to name a file");
    }
    const std::filesystem::path dir = std::filesystem::path(local) / "ZELTIX";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        throw StateFileError("cannot create the directory " + quoted(dir) + ": " + error.message());
    }
    return dir / "zeltix-sim.state";
}

std::unique_ptr<StateFileHandle> StateFileHandle::open(const std::filesystem::path& path) {
    Handle file(openExisting(path));
    if (const std::string problem = notAFileOfOurs(file.get()); !problem.empty()) {
        throw refusal(path, problem);
    }
    return std::make_unique<WindowsStateFile>(path, file.release());
}

} // namespace tarvel::stand_in
