#include "standard_output.h"

#include <windows.h>

namespace tarvel::io {

void keepRunningWhenReaderGoes() {}

bool standardOutputGone() {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE ||
        GetFileType(output) != FILE_TYPE_PIPE) {
        return false;
    }
    const auto broken = [] {
        const DWORD error = GetLastError();
        return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE;
    };
    // A write of no bytes reaches no reader, yet fails once the pipe's reader has closed it,
    // under Wine too. A pipe Wine hands over from the host is the exception: there it and the
    // peek below both succeed as if the reader were there.
    DWORD written = 0;
    if (WriteFile(output, "", 0, &written, nullptr) == 0 && broken()) {
        return true;
    }
    // Where that write succeeds all the same, a peek at the pipe, which asks nothing of its
    // reader, tells a pipe whose other end is gone; on a write end that may not peek it fails
    // otherwise, and tells nothing.
    DWORD available = 0;
    return PeekNamedPipe(output, nullptr, 0, nullptr, &available, nullptr) == 0 && broken();
}

} // namespace tarvel::io
