#include <gtest/gtest.h>

#include <fstream>

#include "emulator/Checks.h"

namespace {

std::string WriteHostFile(const std::string& name, const std::string& bytes) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(Checks, TheExitCodeSaysWhetherTheFileIsGood) {
    struct Case {
        bool config;
        std::string bytes;
        int code;
    } cases[] = {
        {true, "Options 0006\r\nKey 0073 A0007\r\n", 0},
        {true, "Key 0073 A0007 B0001\r\n", 1},
        {false, std::string("\xFF\xFE:\0\n\0", 6), 1},  // a section 0 that lists no language
        {false, std::string("\xFF\xFE:\0\n\0" "1\0" ":\0\"\0x\0\"\0\n\0", 18), 0},
        {false, std::string(":0\n1033: \"x\"\n"), 1},  // no byte-order mark
    };
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        std::string path = WriteHostFile(c.config ? "check.cfg" : "check.lng", c.bytes);
        int code = c.config ? emu::CheckConfigFile(path) : emu::CheckLanguageFile(path);
        EXPECT_EQ(code, c.code) << c.bytes;
    }
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("caption: Error reading Config"), std::string::npos) << printed;
    EXPECT_NE(printed.find("text:    \\Program Files\\Morvik\\Morvik.cfg(1): Too many actions"), std::string::npos);
    EXPECT_NE(printed.find("invalid unicode signature"), std::string::npos) << printed;
    EXPECT_EQ(emu::CheckConfigFile(::testing::TempDir() + "absent.cfg"), 1);
}

}  // namespace
