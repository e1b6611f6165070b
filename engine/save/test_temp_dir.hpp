/*
 * Names each folder after the process id and a running counter, so neither parallel test processes
 * nor several objects in one process share a folder.
 */
#pragma once
// Test helper: a fresh folder under the system temp folder, removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace engine::testing {

class TestTempDir {
public:
    TestTempDir() {
        static int counter = 0;
        auto base = std::filesystem::temp_directory_path();
        // Skips names left behind by an earlier process that had the same id.
        do {
            _path = base / ("garage-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        } while (std::filesystem::exists(_path));
        std::filesystem::create_directories(_path);
    }
    ~TestTempDir() {
        // The error code keeps remove_all from throwing out of the destructor, which would end the
        // program.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TestTempDir(const TestTempDir&) = delete;
    TestTempDir& operator=(const TestTempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

}  // namespace engine::testing
