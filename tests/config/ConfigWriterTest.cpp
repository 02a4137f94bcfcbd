#include "ConfigFixture.h"
#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"

namespace {

struct ConfigWriterTest : ConfigFixture {};

void BindEndWithTaskManagerAndProgramHold(ButtonConfig* config) {
    config->keyCount = 1;
    config->keys[0].keyCode = 0x0073;
    config->keys[0].slots[0].kind = BuiltIn;
    config->keys[0].slots[0].code = 7;
    for (int s = 1; s < 3; ++s) config->keys[0].slots[s].kind = BuiltIn;
    config->keys[0].slots[3].kind = Program;
    AttachProgram(&config->keys[0].slots[3], L"\\Windows\\calc.exe", NULL);
}

TEST_F(ConfigWriterTest, TheWrittenTextIsExact) {
    AsService([&] {
        ScopedConfig scoped;
        ResetConfig(&scoped.config);
        BindEndWithTaskManagerAndProgramHold(&scoped.config);
        scoped.config.Temp0C = -5;
        scoped.config.tmExceptions[0] = CopyText(L"Today");
        ASSERT_TRUE(WriteConfiguration(&scoped.config, NULL));
        EXPECT_EQ(scoped.config.keys[0].slots[3].code, 1) << "program slots get their new Exec id";
    });
    EXPECT_EQ(ReadConfigFile(),
              "; Morvik configuration file\r\n\r\n"
              "Language 0000\r\nOptions 0006\r\nOrientation 000b\r\nChargeSensor 0000\r\n"
              "CriticalCharge 0000\r\nVOptions 0000\r\n\r\n"
              "Temp0C fffb\r\nTemp100C 0064\r\nTempScale 0000\r\n\r\n"
              "Exec 0001 \"\\Windows\\calc.exe\" \r\n"
              "\r\n"
              "Key 0073 a0007 a0000 a0000 e0001\r\n"
              "\r\n"
              "MenuActions  a000d a0003 a0019 a0007 a0015 a001c a0017 a001d a000a a0018 a0013 a0014\r\n"
              "TMException Today\r\n"
              "\r\n");
}

TEST_F(ConfigWriterTest, WhatIsWrittenReadsBackTheSameExceptForNewExecIds) {
    AsService([&] {
        ScopedConfig original, reread;
        ResetConfig(&original.config);
        BindEndWithTaskManagerAndProgramHold(&original.config);
        KeyBinding& app = original.config.keys[original.config.keyCount++];
        app.keyCode = 0xC0C1;
        app.slots[0].kind = Program;
        app.slots[0].code = 0x99;
        AttachProgram(&app.slots[0], L"\\Windows\\calc.exe", L"--same program twice");
        app.slots[1].kind = Keystroke;
        app.slots[1].code = 0;  // written as an empty slot
        app.slots[2].kind = Inert;
        app.slots[2].code = 0x1234;
        app.slots[3].kind = Keystroke;
        app.slots[3].code = 0x2043;
        original.config.Options = 0x1F;
        original.config.Temp0C = -20;
        for (int m = 0; m < MAX_MENU_ACTIONS; ++m) original.config.MenuActions[m].code = 0;
        original.config.tmExceptions[0] = CopyText(L"  Spaced caption");
        ASSERT_TRUE(WriteConfiguration(&original.config, NULL));
        EXPECT_EQ(app.slots[0].code, 2) << "renumbered after End's hold";
        ResetConfig(&reread.config);
        ASSERT_TRUE(ReadConfiguration(&reread.config));
        const ButtonConfig& a = original.config;
        const ButtonConfig& b = reread.config;
        EXPECT_EQ(b.Options, a.Options);
        EXPECT_EQ(b.Temp0C, -20);
        ASSERT_EQ(b.keyCount, 2);
        EXPECT_EQ(b.keys[1].keyCode, 0xC0C1);
        EXPECT_STREQ(b.keys[1].slots[0].programArgs, L"--same program twice");
        EXPECT_STREQ(b.keys[0].slots[3].programPath, L"\\Windows\\calc.exe");
        EXPECT_TRUE(IsEmptySlot(&b.keys[1].slots[1]));
        EXPECT_EQ(b.keys[1].slots[2].kind, Inert);
        EXPECT_EQ(b.keys[1].slots[2].code, 0x1234);
        EXPECT_EQ(b.keys[1].slots[3].code, 0x2043);
        for (int m = 0; m < MAX_MENU_ACTIONS; ++m) EXPECT_EQ(b.MenuActions[m].code, 0) << "an empty menu stays empty";
        EXPECT_STREQ(b.tmExceptions[0], L"  Spaced caption");
    });
}

TEST_F(ConfigWriterTest, ALineTheReaderCouldNotTakeWholeIsRefusedAndTheOldFileStays) {
    WriteConfig("Options 0001\r\n");
    struct Case {
        int pathChars, argChars, exceptionChars;
        bool accepted;
    } cases[] = {
        {200, 27, 0, true},   // "Exec 0001 \"" + 200 + "\" " + 27 = 240 characters
        {200, 40, 0, false},  // 253 characters
        {0, 0, 238, true},    // "TMException " + 238 = 250
        {0, 0, 239, false},
    };
    for (const Case& c : cases) {
        ConfigWriteResult result = CONFIG_WRITTEN;
        bool written = false;
        AsService([&] {
            ScopedConfig scoped;
            ResetConfig(&scoped.config);
            if (c.pathChars > 0) {
                scoped.config.keyCount = 1;
                scoped.config.keys[0].keyCode = 0x73;
                scoped.config.keys[0].slots[0].kind = Program;
                AttachProgram(&scoped.config.keys[0].slots[0], std::wstring(c.pathChars, L'p').c_str(),
                              std::wstring(c.argChars, L'a').c_str());
            }
            if (c.exceptionChars > 0) scoped.config.tmExceptions[0] = CopyText(std::wstring(c.exceptionChars, L'e').c_str());
            written = WriteConfiguration(&scoped.config, &result);
            if (written) {
                ScopedConfig reread;
                EXPECT_TRUE(ReadConfiguration(&reread.config));
                if (c.pathChars > 0) EXPECT_EQ(std::wstring(reread.config.keys[0].slots[0].programArgs), std::wstring(c.argChars, L'a'));
                if (c.exceptionChars > 0) EXPECT_EQ(std::wstring(reread.config.tmExceptions[0]), std::wstring(c.exceptionChars, L'e'));
            }
        });
        EXPECT_EQ(written, c.accepted) << c.pathChars << "/" << c.argChars << "/" << c.exceptionChars;
        if (!c.accepted) {
            EXPECT_EQ(result, CONFIG_LINE_TOO_LONG);
            EXPECT_EQ(ReadConfigFile(), "Options 0001\r\n");
        }
        WriteConfig("Options 0001\r\n");
    }
}

}  // namespace
