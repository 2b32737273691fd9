#include "library_export.h"

#include <dlfcn.h>

namespace tarvel::io {

void* libraryExport(const void* function, const char* name) {
    Dl_info found{};
    if (dladdr(function, &found) == 0 || found.dli_fname == nullptr) {
        return nullptr;
    }
    // The library already loaded, not loaded again: nothing of it runs.
    void* handle = dlopen(found.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) {
        return nullptr;
    }
    void* address = dlsym(handle, name);
    Dl_info owner{};
    if (address != nullptr &&
        (dladdr(address, &owner) == 0 || owner.dli_fbase != found.dli_fbase)) {
        address = nullptr;
    }
    // The library stays loaded: the program is bound to it.
    dlclose(handle);
    return address;
}

} // namespace tarvel::io
