// Inside the stand-in, on POSIX systems: what the state file and the trace share, an owned file
// descriptor and the system's words for an error.
#pragma once

#include <cstring>
#include <string>
#include <utility>

#include <unistd.h>

namespace tarvel::stand_in {

inline std::string systemError(int error) {
    return std::strerror(error);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

} // namespace tarvel::stand_in
