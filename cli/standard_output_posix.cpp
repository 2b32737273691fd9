#include "standard_output.h"

#include <csignal>

#include <poll.h>
#include <unistd.h>

namespace tarvel::io {

void keepRunningWhenReaderGoes() {
    std::signal(SIGPIPE, SIG_IGN);
}

bool standardOutputGone() {
    // POLLERR and POLLHUP are told whatever the events asked for: the write end of a pipe
    // without readers reports POLLERR, a terminal hung up POLLHUP.
    pollfd output{STDOUT_FILENO, 0, 0};
    return ::poll(&output, 1, 0) > 0 && (output.revents & (POLLERR | POLLHUP)) != 0;
}

} // namespace tarvel::io
