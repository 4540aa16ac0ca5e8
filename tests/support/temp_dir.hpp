#pragma once
// A folder of the test's own under the temporary folder, with a fresh name (two runs on one
// machine never share one), removed with everything in it when the object goes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace th::test {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "th") {
        std::string name = (std::filesystem::path(::testing::TempDir()) / (prefix + "_XXXXXX")).string();
        if (::mkdtemp(name.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a temporary folder " << name << ": " << std::strerror(errno);
            return;
        }
        path_ = name;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(TempDir&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    TempDir& operator=(TempDir&&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` inside the folder.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace th::test
