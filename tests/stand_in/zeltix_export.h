// A name that the bound ZELTIX library exports, looked up as a tool looks it up; none when the
// library has no such export.
#pragma once

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace tarvel::testing {

inline void* zeltixExport(const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ZELTIX.dll"), name));
#else
    void* library = dlopen("libZELTIX.so", RTLD_NOW | RTLD_NOLOAD);
    return library == nullptr ? nullptr : dlsym(library, name);
#endif
}

} // namespace tarvel::testing
