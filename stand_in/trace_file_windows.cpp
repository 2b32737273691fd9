#include "trace_file.h"
#include "windows_file.h"

#include <fcntl.h>
#include <io.h>

#include <string>

namespace tarvel::stand_in {

std::FILE* openTraceFile(const std::filesystem::path& path) {
    const auto cannot = [&](const std::string& why) {
        return cannotWriteTrace(path, why);
    };
    // A reparse point is opened as itself, not followed, so it can be refused; a pipe or a
    // device is opened without waiting, and refused as well.
    Handle file(CreateFileW(path.c_str(),
                            FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | READ_CONTROL | SYNCHRONIZE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.valid()) {
        throw cannot(systemError(GetLastError()));
    }
    if (const std::string problem = notAFileOfOurs(file.get()); !problem.empty()) {
        throw cannot(problem);
    }
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_APPEND | _O_TEXT);
    if (descriptor < 0) {
        throw cannot("it cannot be opened for writing");
    }
    file.release();
    std::FILE* stream = _fdopen(descriptor, "a");
    if (stream == nullptr) {
        _close(descriptor);
        throw cannot("it cannot be opened for writing");
    }
    return stream;
}

} // namespace tarvel::stand_in
