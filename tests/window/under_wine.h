// Whether the test runs under Wine rather than on Windows itself, for the few checks that
// depend on what Wine does not emulate faithfully.
#pragma once

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace tarvel::testing {

inline bool underWine() {
#ifdef Q_OS_WIN
    // Wine's ntdll exports its version; Windows' does not.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

} // namespace tarvel::testing
