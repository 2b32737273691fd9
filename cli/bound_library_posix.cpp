#include "bound_library.h"

#include <dlfcn.h>

namespace tarvel::io {

namespace {

// The export name of the library that holds function, looked up in that library alone: the
// library already loaded, not loaded again, so nothing of it runs. A name found through its
// handle may come from a library it depends on, so the export's own library must be the same.
void* ownExport(const Dl_info& found, const char* name) {
    void* own = nullptr;
    if (void* handle = dlopen(found.dli_fname, RTLD_LAZY | RTLD_NOLOAD)) {
        void* marker = dlsym(handle, name);
        Dl_info owner{};
        if (marker != nullptr && dladdr(marker, &owner) != 0 &&
            owner.dli_fbase == found.dli_fbase) {
            own = marker;
        }
        dlclose(handle);
    }
    return own;
}

} // namespace

BoundLibrary boundLibraryOf(const void* function) {
    Dl_info found{};
    if (dladdr(function, &found) == 0 || found.dli_fname == nullptr) {
        return {};
    }
    return {found.dli_fname, ownExport(found, SimulatedBoardExport) != nullptr};
}

void* exportBeside(const void* function, const char* name) {
    Dl_info found{};
    if (dladdr(function, &found) == 0 || found.dli_fname == nullptr) {
        return nullptr;
    }
    return ownExport(found, name);
}

} // namespace tarvel::io
