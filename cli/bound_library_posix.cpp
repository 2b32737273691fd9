#include "bound_library.h"

#include <dlfcn.h>

namespace tarvel::io {

BoundLibrary boundLibraryOf(const void* function) {
    Dl_info found{};
    if (dladdr(function, &found) == 0 || found.dli_fname == nullptr) {
        return {};
    }
    BoundLibrary library{found.dli_fname, false};
    // The library already loaded, not loaded again: nothing of it runs. A name found through
    // its handle may come from a library it depends on, so the export's own library must be
    // the same.
    if (void* handle = dlopen(found.dli_fname, RTLD_LAZY | RTLD_NOLOAD)) {
        const void* marker = dlsym(handle, SimulatedBoardExport);
        Dl_info owner{};
        library.simulatedBoard =
            marker != nullptr && dladdr(marker, &owner) != 0 && owner.dli_fbase == found.dli_fbase;
        dlclose(handle);
    }
    return library;
}

} // namespace tarvel::io
