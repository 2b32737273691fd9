/*
 * Finds the loaded module that contains function's address and asks it for name; a failure of
 * either step gives null.
 */
#include "library_export.h"

#include <windows.h>

namespace tarvel::io {

void* libraryExport(const void* function, const char* name) {
    HMODULE module = nullptr;
    // With the reference count unchanged, there is no handle to free afterwards.
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCWSTR>(function), &module) == 0) {
        return nullptr;
    }
    // GetProcAddress looks in that module alone.
    return reinterpret_cast<void*>(GetProcAddress(module, name));
}

} // namespace tarvel::io
