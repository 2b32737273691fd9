// The state file on Windows: a 32-byte file of this user's in the user's own local
// application data, readable and writable by its owner alone, never reached through a
// symbolic link or other reparse point, and shared through a file mapping.
#include "mapped_file.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tarvel::sim {

namespace {

// Turns a Windows error code into text that fits inside a longer message. Callers pass the code
// in, since later calls may overwrite the thread's last error.
std::string systemError(DWORD code) {
    char* text = nullptr;
    // With ALLOCATE_BUFFER the function allocates the text itself and stores its address through
    // the buffer argument, hence the cast of &text. IGNORE_INSERTS leaves placeholders such as %1
    // alone, as no arguments are passed for them.
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    // A code without a system text still gives something readable, such as "error 1234".
    std::string message = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    // System texts end in a full stop and a line break: "Access is denied.\r\n" becomes "Access is
    // denied".
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
        message.pop_back();
    }
    return message;
}

// Owns one kernel handle and closes it on every way out of a scope, exceptions included. Copying
// is deleted because two owners would close the same handle twice.
class Handle {
public:
    explicit Handle(HANDLE handle = nullptr)
        : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (valid()) {
            CloseHandle(handle_);
        }
    }
    // Both values mean no handle: CreateFileW reports failure with INVALID_HANDLE_VALUE, other
    // calls with null.
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Gives up ownership: the destructor then finds null and closes nothing, so the caller must
    // close the handle.
    HANDLE release() {
        HANDLE released = handle_;
        handle_ = nullptr;
        return released;
    }

private:
    HANDLE handle_;
};

// The SID of the user this process runs as.
std::vector<BYTE> currentUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        throw StateFileError("cannot tell which user this is: " + systemError(GetLastError()));
    }
    Handle owned(token);
    DWORD size = 0;
    // The first call has no buffer and is expected to fail; it only sets size to the bytes needed
    // for the second.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        throw StateFileError("cannot tell which user this is: " + systemError(GetLastError()));
    }
    // The SID pointer in TOKEN_USER points into buffer, which ends with this function, so the SID
    // is copied into a vector of its own.
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    const DWORD length = GetLengthSid(user->User.Sid);
    std::vector<BYTE> sid(length);
    CopySid(length, sid.data(), user->User.Sid);
    return sid;
}

// Writes a fresh state under a temporary name beside path, with a DACL that lets this user
// alone in, then moves it into place, so that no other process ever opens a half-written
// file. A file that appeared meanwhile wins.
void createStateFile(const std::filesystem::path& path) {
    std::vector<BYTE> user = currentUser();
    wchar_t* userText = nullptr;
    if (!ConvertSidToStringSidW(user.data(), &userText)) {
        throw StateFileError("cannot create the simulated board's state file " + quoted(path) +
                             ": " + systemError(GetLastError()));
    }
    // D:P is a DACL that takes no entries from the parent directory; its single entry allows (A)
    // full file access (FA) to this user's SID.
    const std::wstring sddl = L"D:P(A;;FA;;;" + std::wstring(userText) + L")";
    LocalFree(userText);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
        throw StateFileError("cannot create the simulated board's state file " + quoted(path) +
                             ": " + systemError(GetLastError()));
    }
    // The descriptor must live until CreateFileW has used it. FALSE keeps child processes from
    // inheriting the handle.
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    // Process id and tick count keep the names of concurrent creators apart, and CREATE_NEW fails
    // on a name already taken instead of opening it. Staying in the same directory lets the move
    // be a plain rename.
    const std::filesystem::path temporary =
        path.parent_path() / (".zeltix-sim." + std::to_string(GetCurrentProcessId()) + "." +
                              std::to_string(GetTickCount64()) + ".tmp");
    // Declared outside the block because the block's end must close the file before the move: it
    // is opened with no sharing, which would block a rename.
    bool written = false;
    {
        Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        LocalFree(descriptor);
        if (!file.valid()) {
            throw StateFileError("cannot create the simulated board's state file " + quoted(path) +
                                 ": " + systemError(GetLastError()));
        }
        alignas(8) std::byte initial[StateFileSize];
        writeInitialState(initial);
        DWORD count = 0;
        written = WriteFile(file.get(), initial, StateFileSize, &count, nullptr) &&
                  count == StateFileSize;
    }
    // Without a replace flag the move fails when path already exists. That counts as success,
    // since openExisting then opens the file that got there first.
    const bool moved = written && (MoveFileExW(temporary.c_str(), path.c_str(), 0) ||
                                   GetLastError() == ERROR_ALREADY_EXISTS);
    // Saved now because DeleteFileW may set a new last error.
    const DWORD error = GetLastError();
    // After a successful move the temporary name is gone and this does nothing; otherwise it
    // removes the leftover.
    DeleteFileW(temporary.c_str());
    if (!moved) {
        throw StateFileError("cannot create the simulated board's state file " + quoted(path) +
                             ": " + systemError(error));
    }
}

// Opens the file, creating it when it is missing and trying again, for at most three opens. The
// caller owns the returned handle. Other processes may read and write the file meanwhile, but
// without delete sharing they cannot remove or rename it while this handle is open.
HANDLE openExisting(const std::filesystem::path& path) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A reparse point is opened as itself, not followed, so it can be refused.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            return file;
        }
        const DWORD error = GetLastError();
        // Only a missing file leads to creation; a missing directory has a different code,
        // ERROR_PATH_NOT_FOUND, and throws here.
        if (error != ERROR_FILE_NOT_FOUND) {
            throw StateFileError("cannot open the simulated board's state file " + quoted(path) +
                                 ": " + systemError(error));
        }
        createStateFile(path);
    }
    throw StateFileError("cannot open the simulated board's state file " + quoted(path) +
                         ": it keeps disappearing");
}

// Takes ownership of the file, the mapping and the view, and releases them in reverse order of
// creation. The pointer from bytes() is valid only while this object lives.
class WindowsMappedFile : public MappedFile {
public:
    WindowsMappedFile(HANDLE file, HANDLE mapping, std::byte* bytes)
        : file_(file)
        , mapping_(mapping)
        , bytes_(bytes) {}
    ~WindowsMappedFile() override {
        UnmapViewOfFile(bytes_);
        CloseHandle(mapping_);
        CloseHandle(file_);
    }
    std::byte* bytes() const override { return bytes_; }
    // Windows refuses to cut a file short while a view of it is mapped.
    bool intact() const override { return true; }

private:
    HANDLE file_;
    HANDLE mapping_;
    std::byte* bytes_;
};

} // namespace

std::filesystem::path defaultStatePath() {
    // The variable wins over the default place and is used as given, with no directory created for
    // it. An empty value counts as unset.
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
    // An existing directory is no error here, so later runs pass straight through.
    std::filesystem::create_directories(dir, error);
    if (error) {
        throw StateFileError("cannot create the directory " + quoted(dir) + ": " + error.message());
    }
    return dir / "zeltix-sim.state";
}

// Opens first and then checks through the open handle, so the file checked is the file mapped even
// if the name changes. Until the end, file closes the handle whenever a check throws.
std::unique_ptr<MappedFile> mapStateFile(const std::filesystem::path& path) {
    Handle file(openExisting(path));
    // Builds the exception but leaves the throw to each check.
    const auto refuse = [&](const std::string& why) {
        return refusal(path, why);
    };

    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info)) {
        throw refuse(systemError(GetLastError()));
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        throw refuse("it is a symbolic link");
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw refuse("it is not a regular file");
    }
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // This call returns its error code directly instead of setting the last error.
    const DWORD result = GetSecurityInfo(file.get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                                         &owner, nullptr, nullptr, nullptr, &descriptor);
    if (result != ERROR_SUCCESS) {
        throw refuse("its owner cannot be read: " + systemError(result));
    }
    std::vector<BYTE> user = currentUser();
    // owner points into descriptor, so the comparison has to come before LocalFree.
    const bool ours = EqualSid(owner, user.data()) != FALSE;
    LocalFree(descriptor);
    if (!ours) {
        throw refuse("it belongs to another user");
    }
    // Joins the two 32-bit halves: high 1 and low 32 give 4294967328, which a test of the low half
    // alone would take for 32.
    const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    if (size != StateFileSize) {
        throw refuse(wrongSize(size));
    }
    // Check the contents through a plain read before mapping it writable, so that a file we
    // refuse is never written to.
    alignas(8) std::byte contents[StateFileSize];
    DWORD count = 0;
    // A zeroed OVERLAPPED makes the read start at offset 0.
    OVERLAPPED atStart{};
    if (!ReadFile(file.get(), contents, StateFileSize, &count, &atStart) ||
        count != StateFileSize) {
        throw refuse("it cannot be read");
    }
    if (const std::string problem = formatProblem(contents); !problem.empty()) {
        throw refuse(problem);
    }
    // The size was checked before this because mapping a shorter file with this size would extend
    // it.
    HANDLE mapping =
        CreateFileMappingW(file.get(), nullptr, PAGE_READWRITE, 0, StateFileSize, nullptr);
    if (mapping == nullptr) {
        throw refuse("it cannot be mapped: " + systemError(GetLastError()));
    }
    void* bytes = MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, StateFileSize);
    if (bytes == nullptr) {
        // The error is saved before CloseHandle can change it. The mapping has no Handle around
        // it, so it is closed by hand here.
        const DWORD error = GetLastError();
        CloseHandle(mapping);
        throw refuse("it cannot be mapped: " + systemError(error));
    }
    // From here the mapped object closes the file, so release() keeps the local Handle from
    // closing it too.
    return std::make_unique<WindowsMappedFile>(file.release(), mapping,
                                               static_cast<std::byte*>(bytes));
}

} // namespace tarvel::sim
