// Inside the stand-in, on Windows: what the state file and the trace share, an owned handle,
// the system's words for an error, and whether a file is this user's.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

namespace tarvel::stand_in {

std::string systemError(DWORD code);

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
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    HANDLE release() {
        HANDLE released = handle_;
        handle_ = nullptr;
        return released;
    }

private:
    HANDLE handle_;
};

// The SID of the user this process runs as. Throws std::runtime_error.
std::vector<BYTE> currentUser();

// Empty when the file open as file (with READ_CONTROL) is a plain file of this user's: not a
// reparse point such as a symbolic link, not a folder, device or pipe, and owned by this user;
// otherwise why not.
std::string notAFileOfOurs(HANDLE file);

} // namespace tarvel::stand_in
