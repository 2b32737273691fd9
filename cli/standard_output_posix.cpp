#include "standard_output.h"

#include <csignal>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel::io {

void keepRunningWhenReaderGoes() {
    std::signal(SIGPIPE, SIG_IGN);
}

bool standardOutputGone() {
    // Only a pipe, a socket or a terminal has a reader that can go; a file has none, so an
    // output into a file asks nothing at each poll.
    static const bool hasReader = [] {
        struct stat output {};
        return ::fstat(STDOUT_FILENO, &output) == 0 &&
               (S_ISFIFO(output.st_mode) || S_ISSOCK(output.st_mode) || S_ISCHR(output.st_mode));
    }();
    if (!hasReader) {
        return false;
    }
    // POLLERR and POLLHUP are told whatever the events asked for: the write end of a pipe
    // without readers reports POLLERR, a terminal hung up POLLHUP.
    pollfd output{STDOUT_FILENO, 0, 0};
    return ::poll(&output, 1, 0) > 0 && (output.revents & (POLLERR | POLLHUP)) != 0;
}

} // namespace tarvel::io
