/*
 * Windows helpers for telling whose file an open handle leads to, and for wording system errors.
 * notAFileOfOurs compares the file's owner with the SID from currentUser and returns a reason, or
 * an empty string when it finds none. currentUser throws instead when the process token cannot be
 * read, and that passes through notAFileOfOurs to its caller.
 */
#include "windows_file.h"

#include <aclapi.h>

#include <stdexcept>

namespace tarvel::stand_in {

std::string systemError(DWORD code) {
    char* text = nullptr;
    // The system allocates the text, hence the LocalFree below; on failure text stays null, which
    // LocalFree accepts.
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
    // is denied", fit for the middle of a sentence.
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
        message.pop_back();
    }
    return message;
}

std::vector<BYTE> currentUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        throw std::runtime_error("cannot tell which user this is: " + systemError(GetLastError()));
    }
    const Handle owned(token);
    DWORD size = 0;
    // Expected to fail: without a buffer it only reports the size needed.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        throw std::runtime_error("cannot tell which user this is: " + systemError(GetLastError()));
    }
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    // The SID in user points into buffer, which goes on return, so it is copied out.
    const DWORD length = GetLengthSid(user->User.Sid);
    std::vector<BYTE> sid(length);
    CopySid(length, sid.data(), user->User.Sid);
    return sid;
}

std::string notAFileOfOurs(HANDLE file) {
    if (GetFileType(file) != FILE_TYPE_DISK) {
        return "it is not a regular file";
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) {
        return systemError(GetLastError());
    }
    // Seen only if the handle was opened with FILE_FLAG_OPEN_REPARSE_POINT; otherwise it leads to
    // the target. Tested before the directory bit, as a link to a directory carries both.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return "it is a symbolic link";
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return "it is not a regular file";
    }
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD result = GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                         nullptr, nullptr, nullptr, &descriptor);
    if (result != ERROR_SUCCESS) {
        return "its owner cannot be read: " + systemError(result);
    }
    std::vector<BYTE> user = currentUser();
    // owner points into descriptor, so the comparison must come before the LocalFree.
    const bool ours = EqualSid(owner, user.data()) != FALSE;
    LocalFree(descriptor);
    return ours ? std::string() : "it belongs to another user";
}

} // namespace tarvel::stand_in
