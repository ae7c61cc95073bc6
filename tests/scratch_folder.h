// An empty folder of its own for the running test, below the system's temporary folder: named by
// the process and the test, so parallel test processes never share one.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace tabiro {

inline std::filesystem::path FreshScratchFolder(std::string_view prefix) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace tabiro
