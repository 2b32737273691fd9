#include "posix_file.h"
#include "trace_file.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace tarvel::stand_in {

std::FILE* openTraceFile(const std::filesystem::path& path) {
    const auto cannot = [&](const std::string& why) {
        return cannotWriteTrace(path, why);
    };
    // Without O_NONBLOCK, opening a FIFO for writing waits until something reads it.
    const int fd =
        ::open(path.c_str(),
               O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
               S_IRUSR | S_IWUSR);
    if (fd < 0) {
        switch (errno) {
        case ELOOP:
            throw cannot("it is a symbolic link");
        case ENXIO: // a FIFO that nothing reads, or a device that is not there
        case EISDIR:
            throw cannot("it is not a regular file");
        default:
            throw cannot(systemError(errno));
        }
    }
    FileDescriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        throw cannot(systemError(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        throw cannot("it is not a regular file");
    }
    if (info.st_uid != ::geteuid()) {
        throw cannot("it belongs to another user");
    }
    std::FILE* stream = ::fdopen(fd, "a");
    if (stream == nullptr) {
        throw cannot(systemError(errno));
    }
    file.release();
    return stream;
}

} // namespace tarvel::stand_in
