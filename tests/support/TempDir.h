// A folder of a test's own: unique per test and per process, created empty, removed with the object.
// Every test that writes files writes them under one of these, never to a fixed name, so the suite
// passes under `ctest -j` in any order.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace test {

class TempDir {
public:
    // `tag` names what the folder is for; the running test's suite and name are added when there is one.
    explicit TempDir(const std::string& tag = "tmp") {
        static std::atomic<int> counter{0};
        std::string name = "marvask-" + tag;
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name += std::string("-") + info->test_suite_name() + "-" + info->name();
        for (char& c : name)
            if (c == '/' || c == '\\' || c == ' ') c = '_';
        name += "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        path_ = std::filesystem::temp_directory_path() / name;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A path inside the folder.
    std::filesystem::path operator/(const std::string& child) const { return path_ / child; }

private:
    std::filesystem::path path_;
};

}  // namespace test
