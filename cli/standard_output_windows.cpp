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
    // A write of no bytes reaches no reader, yet fails once the pipe's reader has closed it.
    DWORD written = 0;
    if (WriteFile(output, "", 0, &written, nullptr) == 0) {
        const DWORD error = GetLastError();
        return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE;
    }
    return false;
}

} // namespace tarvel::io
