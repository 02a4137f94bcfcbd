// A device folder of its own for the running test, so that tests never share
// one (parameterised test names carry slashes, which become dashes).
#pragma once

#include <gtest/gtest.h>

#include <string>

inline std::string TestDeviceFolder(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + "-" + info->test_suite_name() + "-" + info->name();
    for (char& c : name)
        if (c == '/') c = '-';
    return ::testing::TempDir() + name;
}
