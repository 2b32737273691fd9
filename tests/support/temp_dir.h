// A fresh directory for one test, removed with everything in it afterwards; and the few
// file and environment helpers the tests share, on every platform.
#pragma once

#include <filesystem>
#include <string>

namespace tarvel::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& contents);

void setEnv(const std::string& name, const std::string& value);
void unsetEnv(const std::string& name);

} // namespace tarvel::testing
