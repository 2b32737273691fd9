/*
 * Finds the module whose memory holds a given function, then asks it for its file path or for an
 * export by name. The lookups leave the module's reference count unchanged, so there is nothing to
 * release, and the module has to stay loaded meanwhile. An address in no module gives an empty
 * result, not an exception.
 */
#include "bound_library.h"

#include <windows.h>

namespace tarvel::io {

namespace {

std::string utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    // The first call, with no buffer, only measures. The length is passed explicitly, so no
    // closing null is counted or written.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(),
                        size, nullptr, nullptr);
    return converted;
}

} // namespace

BoundLibrary boundLibraryOf(const void* function) {
    HMODULE module = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCWSTR>(function), &module) == 0) {
        return {};
    }
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        // A path that fits gives its length without the closing null, always below the buffer's
        // size; one cut short gives the full size. With 260 characters of room, a result of 260
        // means another try with 520.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2); // cut short: a longer path than MAX_PATH
    }
    // GetProcAddress looks in that module alone.
    return {utf8(path), GetProcAddress(module, SimulatedBoardExport) != nullptr};
}

void* exportBeside(const void* function, const char* name) {
    HMODULE module = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCWSTR>(function), &module) == 0) {
        return nullptr;
    }
    return reinterpret_cast<void*>(GetProcAddress(module, name));
}

} // namespace tarvel::io
