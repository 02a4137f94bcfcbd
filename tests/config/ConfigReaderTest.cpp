/*
 * Runs the configuration reader inside the simulated service's process and compares the record and
 * the errors it leaves. The tests up to the byte limit give their text straight to
 * ParseConfiguration through Parse; the last three go through ReadConfiguration, with files laid
 * out on the device. Each test gets a fixture of its own, and with it a newly booted device.
 * Several are tables of cases, where one loop parses each text and checks it against the expected
 * values.
 */
#include <cstring>

#include "ConfigFixture.h"
#include "config/ConfigReader.h"

namespace {

struct ParseResult {
    bool ok = false;
    int line = 0;
    std::string message;
};

struct ConfigReaderTest : ConfigFixture {
    // Parses text into config inside the service's process; the record must be
    // inspected inside the same process because its strings live there.
    ParseResult Parse(const std::string& text, const std::function<void(const ButtonConfig&)>& check = {}) {
        ParseResult result;
        AsService([&] {
            ScopedConfig scoped;
            // The record gets its defaults before the text is applied. ScopedConfig frees its
            // strings when the lambda ends, still inside the process that holds them.
            ResetConfig(&scoped.config);
            ConfigError error = {};
            result.ok = ParseConfiguration(text.c_str(), &scoped.config, &error);
            result.line = error.line;
            result.message = sim::Narrow(error.message);
            // Runs after a failed parse too; a test that needs success has to check ok itself.
            if (check) check(scoped.config);
        });
        return result;
    }
};

TEST_F(ConfigReaderTest, ErrorsNameTheirLineAndStopTheRead) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"Options 6\r\n", 1, "Invalid Options parameter"},
        {"\r\n\r\nLanguage 04090\r\n", 3, "Invalid Language parameter"},
        {"Key 0073 A0007 B0001\n", 1, "Too many actions"},
        {"Key 0073\nKey 0072\nKey 0073 A0001\n", 3, "Re-definition of key 73 "},
        {"Key 73\n", 1, "Invalid scan code in Key parameter"},
        {"Exec 0001 \"\\Program Files\\x.exe arg\n", 1, "Closing qote missed"},
        {"Exec 1\n", 1, "Invalid Exec ID parameter"},
        {"Key 0073 E0002\n\n", 3, "Exec ID 0002 not found"},
        {"TempScale x\n", 1, "Invalid TempScale parameter"},
        {"CriticalCharge\n", 1, "Invalid CriticalCharge parameter"},
        // A CR alone ends a line but does not count one.
        {"Options 0006\rVOptions zz\n", 1, "Invalid VOptions parameter"},
    };
    for (const Case& c : cases) {
        ParseResult result = Parse(c.text);
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.line, c.line) << c.text;
        EXPECT_EQ(result.message, c.message) << c.text;
    }
}

// The letters a, k, c and e give the slot kinds BuiltIn, Keystroke, Inert and Program; keywords
// are read in upper or lower case. The program is filled in from an Exec line that comes after its
// Key line.
TEST_F(ConfigReaderTest, KeyLinesFillTheirSlotsInOrder) {
    ParseResult result = Parse(
        "key 0073 A0007 ; End shows the task manager\n"
        "Key 1073\n"
        "KEY 40C1 k2043 c0005 e0001 a0000\n"
        "Exec 0001 \"\\Program Files\\My App\\app.exe\" -a -b\n",
        [](const ButtonConfig& config) {
            ASSERT_EQ(config.keyCount, 3);
            EXPECT_EQ(config.keys[0].keyCode, 0x0073);
            EXPECT_EQ(config.keys[0].slots[0].kind, BuiltIn);
            EXPECT_EQ(config.keys[0].slots[0].code, 7);
            EXPECT_TRUE(IsEmptySlot(&config.keys[0].slots[1]));
            // End with Shift is a button of its own.
            EXPECT_EQ(config.keys[1].keyCode, 0x1073);
            EXPECT_EQ(CountUsedSlots(&config.keys[1]), 0);
            const KeyBinding& app = config.keys[2];
            EXPECT_EQ(app.slots[0].kind, Keystroke);
            EXPECT_EQ(app.slots[0].code, 0x2043);
            EXPECT_EQ(app.slots[1].kind, Inert);
            EXPECT_EQ(app.slots[2].kind, Program);
            ASSERT_NE(app.slots[2].programPath, nullptr);
            EXPECT_STREQ(app.slots[2].programPath, L"\\Program Files\\My App\\app.exe");
            EXPECT_STREQ(app.slots[2].programArgs, L"-a -b");
            EXPECT_EQ(CountUsedSlots(&app), 3);
        });
    EXPECT_TRUE(result.ok) << result.message;
}

// A path without quotes ends at the first blank. Blanks around the arguments are dropped while
// those between them stay, as the third case shows; without arguments the pointer is null rather
// than an empty string.
TEST_F(ConfigReaderTest, ExecPathsAndArguments) {
    struct Case {
        const char* exec;
        const wchar_t* path;
        const wchar_t* args;  // null: none
    } cases[] = {
        {"Exec 0002 \\Windows\\calc.exe now", L"\\Windows\\calc.exe", L"now"},
        {"Exec 0002 \"\\My Documents\\a b.lnk\"", L"\\My Documents\\a b.lnk", nullptr},
        {"Exec 0002 \\Windows\\x.exe   two  spaces  ", L"\\Windows\\x.exe", L"two  spaces"},
    };
    for (const Case& c : cases) {
        std::string text = std::string("Key 0073 E0002\n") + c.exec + "\n";
        ParseResult result = Parse(text, [&](const ButtonConfig& config) {
            const ActionSlot& slot = config.keys[0].slots[0];
            ASSERT_NE(slot.programPath, nullptr) << c.exec;
            EXPECT_STREQ(slot.programPath, c.path) << c.exec;
            if (c.args == nullptr) EXPECT_EQ(slot.programArgs, nullptr) << c.exec;
            else EXPECT_STREQ(slot.programArgs, c.args) << c.exec;
        });
        EXPECT_TRUE(result.ok) << c.exec << ": " << result.message;
    }
}

// The digits are hexadecimal: 0013 is 19 and comes out as 15, 0064 is 100 and comes out as 20.
// Orientation 0 goes back to 11, its default, while 5 is kept.
TEST_F(ConfigReaderTest, NumbersAreClampedAsTheirFieldsAllow) {
    struct Case {
        const char* text;
        WORD ButtonConfig::*field;
        int expected;
    } cases[] = {
        {"CriticalCharge 0013", &ButtonConfig::CriticalCharge, 15},
        {"CriticalCharge 0064", &ButtonConfig::CriticalCharge, 20},
        {"ChargeSensor 0005", &ButtonConfig::ChargeSensor, 2},
        {"Orientation 0000", &ButtonConfig::Orientation, 11},
        {"Orientation 0005", &ButtonConfig::Orientation, 5},
        {"TempScale 0007", &ButtonConfig::TempScale, 1},
        {"Options 0006", &ButtonConfig::Options, 6},
    };
    for (const Case& c : cases) {
        ParseResult result = Parse(c.text, [&](const ButtonConfig& config) {
            EXPECT_EQ(config.*c.field, c.expected) << c.text;
        });
        EXPECT_TRUE(result.ok) << c.text;
    }
}

// The values are 16-bit hexadecimal, with negative ones in two's complement: FFEC is -20 and is
// kept, with 0078 as 120. 0015 is 21 and gives way to 0, and 004F is 79 and gives way to 100.
TEST_F(ConfigReaderTest, AnOutOfRangeTemperaturePairFallsBackToItsDefaults) {
    struct Case {
        const char* text;
        int zero, hundred;
    } cases[] = {
        {"Temp0C 0015\nTemp100C 0064\n", 0, 100},
        {"Temp0C FFEC\nTemp100C 0078\n", -20, 120},
        {"Temp0C 0000\nTemp100C 004F\n", 0, 100},
    };
    for (const Case& c : cases) {
        Parse(c.text, [&](const ButtonConfig& config) {
            EXPECT_EQ(config.Temp0C, c.zero) << c.text;
            EXPECT_EQ(config.Temp100C, c.hundred) << c.text;
        });
    }
}

// An empty text names no setting, so this shows what ResetConfig sets up. Other tests lean on
// these values: 6 for Options and 11 for Orientation.
TEST_F(ConfigReaderTest, AResetRecordHoldsTheDefaults) {
    Parse("", [](const ButtonConfig& config) {
        EXPECT_EQ(config.keyCount, 0);
        EXPECT_EQ(config.Options, 6);
        EXPECT_EQ(config.Orientation, 11);
        EXPECT_EQ(config.Temp100C, 100);
        EXPECT_EQ(config.VOptions, 0) << "the minimal device has no phone";
        const WORD menu[] = {13, 3, 25, 7, 21, 28, 23, 29, 10, 24, 19, 20};
        for (int i = 0; i < MAX_MENU_ACTIONS; ++i) {
            EXPECT_EQ(config.MenuActions[i].code, i < 12 ? menu[i] : 0) << i;
        }
    });
}

// x0003 has an unknown letter and a00 too few digits; both are left out without a gap, so k0001
// lands in slot 1 and a001B, which is 27, in slot 2.
TEST_F(ConfigReaderTest, MenuActionsReplaceTheMenuAndSkipWhatCannotBeRead) {
    Parse("MenuActions a0007 x0003 a00 k0001 a001B", [](const ButtonConfig& config) {
        EXPECT_EQ(config.MenuActions[0].code, 7);
        EXPECT_EQ(config.MenuActions[1].kind, Keystroke);
        EXPECT_EQ(config.MenuActions[1].code, 1);
        EXPECT_EQ(config.MenuActions[2].code, 0x1B);
        EXPECT_EQ(config.MenuActions[3].code, 0);
    });
    Parse("MenuActions ", [](const ButtonConfig& config) {
        for (int i = 0; i < MAX_MENU_ACTIONS; ++i) EXPECT_EQ(config.MenuActions[i].code, 0);
    });
}

// Unlike a Key slot, for which a missing Exec line is an error, a menu slot without one lets the
// read succeed and keeps its ID in code.
TEST_F(ConfigReaderTest, MenuProgramSlotsKeepTheProgramOfTheirExecLineAndNeedNone) {
    ParseResult result = Parse(
        "MenuActions e0001 e0002 a0007\n"
        "Exec 0001 \"\\Windows\\my app.exe\" -x\n",
        [](const ButtonConfig& config) {
            EXPECT_EQ(config.MenuActions[0].kind, Program);
            EXPECT_STREQ(config.MenuActions[0].programPath, L"\\Windows\\my app.exe");
            EXPECT_STREQ(config.MenuActions[0].programArgs, L"-x");
            EXPECT_EQ(config.MenuActions[1].kind, Program);
            EXPECT_EQ(config.MenuActions[1].code, 2);
            EXPECT_EQ(config.MenuActions[1].programPath, nullptr) << "no Exec line: left without a program";
            EXPECT_EQ(config.MenuActions[2].code, 7);
        });
    EXPECT_TRUE(result.ok) << result.message;
}

TEST_F(ConfigReaderTest, LimitsOfKeysExecsAndExceptions) {
    std::string text;
    // The names hold a blank, so the whole rest of the line must be taken. Thirty are kept, 0 to
    // 29; the thirty-first is dropped and leaves a null.
    for (int i = 0; i < 31; ++i) text += "TMException Window " + std::to_string(i) + "\n";
    Parse(text, [](const ButtonConfig& config) {
        EXPECT_STREQ(config.tmExceptions[0], L"Window 0");
        EXPECT_STREQ(config.tmExceptions[29], L"Window 29");
        EXPECT_EQ(config.tmExceptions[30], nullptr);
    });
    std::string keys;
    char line[32];
    for (int i = 0; i < 32; ++i) {
        std::snprintf(line, sizeof line, "Key %04X\n", 0x10 + i);
        keys += line;
    }
    ParseResult result = Parse(keys);
    EXPECT_EQ(result.line, 32);
    EXPECT_EQ(result.message, "Too many keys defined");
    std::string execs;
    for (int i = 0; i < 32; ++i) execs += "Exec 0001 x.exe\n";
    result = Parse(execs);
    EXPECT_EQ(result.line, 32);
    EXPECT_EQ(result.message, "Too many Exec's defined");
}

TEST_F(ConfigReaderTest, ALineLongerThan250CharactersGoesOnAsTheNextLine) {
    // 250 characters of an unknown keyword's line, then "Options 0001" as the
    // continuation: it is read as a line of its own with the same number.
    std::string text = "Note " + std::string(245, 'x') + "Options 0001\nOptions 00\n";
    ParseResult result = Parse(text);
    EXPECT_EQ(result.line, 2);
    EXPECT_EQ(result.message, "Invalid Options parameter");
    Parse("Note " + std::string(245, 'x') + "Options 0001\n",
          [](const ButtonConfig& config) { EXPECT_EQ(config.Options, 1); });
}

TEST_F(ConfigReaderTest, OnlyTheFirst32766BytesAreRead) {
    // The first Options line with its line feed is 13 bytes, so it ends exactly at byte 32766.
    // Were the next line read too, Options would be 2.
    std::string text = std::string(32766 - 13, '\n') + "Options 0001\nOptions 0002\n";
    Parse(text, [](const ButtonConfig& config) { EXPECT_EQ(config.Options, 1); });
}

struct ConfigFileTest : ConfigFixture {};

TEST_F(ConfigFileTest, AMissingFileGivesDefaultsAndNoMessage) {
    bool ok = true;
    AsService([&] {
        ScopedConfig scoped;
        ok = ReadConfiguration(&scoped.config);
        EXPECT_EQ(scoped.config.Options, 6);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(device.journal.Find("message-box"), std::string::npos);
}

// The third case leaves only the side file with the new text: the read fails and Options is 6, the
// default, not 3.
TEST_F(ConfigFileTest, WithoutMorvikCfgTheOldFileTheWriterMovedAsideIsRead) {
    // The writer moves the old file aside just before the new one takes its
    // name; its side file with the new text may be cut short and is never read.
    struct Case {
        const char *config, *old, *side;  // null: no such file
        bool ok;
        int options;
    } cases[] = {
        {"Options 0001\r\n", "Options 0002\r\n", "Options 0003\r\n", true, 1},
        {nullptr, "Options 0002\r\n", "Options 0003\r\n", true, 2},
        {nullptr, nullptr, "Options 0003\r\n", false, 6},
    };
    for (const Case& c : cases) {
        // Has to come first, because StartFrom also removes the two side files. An empty text
        // stands for no Morvik.cfg.
        StartFrom(c.config != nullptr ? c.config : "");
        if (c.old != nullptr) sim::storage::WriteWholeFile(device, kOldPath, c.old);
        if (c.side != nullptr) sim::storage::WriteWholeFile(device, kNewPath, c.side);
        bool ok = !c.ok;
        int options = 0;
        AsService([&] {
            ScopedConfig scoped;
            ok = ReadConfiguration(&scoped.config);
            options = scoped.config.Options;
        });
        EXPECT_EQ(ok, c.ok) << c.options;
        EXPECT_EQ(options, c.options);
    }
}

TEST_F(ConfigFileTest, AnErrorShowsTheReadersMessageBoxWithPathAndLine) {
    WriteConfig("Options 0001\r\nKey 0073 A0007 B0001\r\n");
    // Set up before the read, which would otherwise wait at the box.
    device.AnswerMessageBox(IDOK);
    bool ok = true;
    AsService([&] {
        ScopedConfig scoped;
        ok = ReadConfiguration(&scoped.config);
        EXPECT_EQ(scoped.config.Options, 1) << "what was read before the error stays";
        // The faulty Key line adds no key, not even with its readable first action.
        EXPECT_EQ(scoped.config.keyCount, 0);
    });
    EXPECT_FALSE(ok);
    size_t box = device.journal.Find("message-box");
    ASSERT_NE(box, std::string::npos) << device.journal.Text();
    const std::string& line = device.journal.Line(box);
    EXPECT_NE(line.find(R"(caption="Error reading Config")"), std::string::npos) << line;
    EXPECT_NE(line.find(R"(text="\Program Files\Morvik\Morvik.cfg(2): Too many actions")"), std::string::npos)
        << line;
    EXPECT_NE(line.find("0x00050010"), std::string::npos) << line;
}

}  // namespace
