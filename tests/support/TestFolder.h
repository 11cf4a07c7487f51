#pragma once
// A folder of the running test's own, so test programs run in parallel never share files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

/// An empty folder `<prefix>_<pid>_<test name>` under the temporary folder; what was left there
/// by an earlier run of the same name is removed. The fixture removes it in its TearDown.
inline std::filesystem::path freshTestFolder(const std::string& prefix) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? info->name() : "outside_a_test";
    for (char& c : name)
        if (c == '/') c = '_';  // a parameterised test's name; one folder, not two
    const auto dir = std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(::getpid()) + "_" + name);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir;
}

}  // namespace testsupport
