/*
 * Runs the configuration writer against the reader. A record is filled in memory, written with
 * WriteConfiguration or FormatConfiguration, and then compared as text or read back with
 * ReadConfiguration and compared field by field. Records are built and read inside AsService,
 * while ReadConfigFile looks at the resulting file after that call has ended. The refusal tests
 * mostly start from a known one-line file, because a refused record must leave the old file as it
 * was and give its reason in the ConfigWriteResult. The reader's limits, such as 250 characters to
 * a line, decide which records may be written.
 */
#include "ConfigFixture.h"
#include "ConfigRecords.h"
#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"

namespace {

struct ConfigWriterTest : ConfigFixture {};

// Expects a record fresh from ResetConfig, because it assigns no code to slots 1 to 3. It sets the
// key count to 1, so further buttons have to be added after the call, as the round-trip test does
// by incrementing keyCount.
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
        // Negative values are written as 16-bit two's complement in hex: -5 becomes 0x10000 - 5 =
        // fffb in the expected text.
        scoped.config.Temp0C = -5;
        scoped.config.tmExceptions[0] = CopyText(L"Today");
        // The result pointer may be NULL when the reason for a refusal is not wanted.
        ASSERT_TRUE(WriteConfiguration(&scoped.config, NULL));
        // Writing changes the record as well as the file: the ids given to the Exec lines are
        // stored back in the program slots.
        EXPECT_EQ(scoped.config.keys[0].slots[3].code, 1) << "program slots get their new Exec id";
    });
    // Compares every byte, including the CR LF line ends, the lower-case hex digits and the blank
    // that stays after an Exec path without arguments. The values not set above, such as Options
    // 0006 and the twelve menu actions, are the defaults from ResetConfig.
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

// Ids are handed out in the order the slots are met, buttons first and then the menu, and a slot
// whose path and arguments equal an earlier pair takes that pair's id. Slot 0 of the first button
// gets 1, slot 1 gets 2 for its -x, and slot 3 gets 1 again because empty arguments equal none.
// The second button's slot without a path gets 3, and the menu reuses 2 before notes.exe gets 4.
TEST_F(ConfigWriterTest, SlotsThatStartTheSameProgramShareOneExecLine) {
    AsService([&] {
        ScopedConfig scoped;
        ButtonConfig& config = scoped.config;
        ResetConfig(&config);
        // ResetConfig fills the menu with default actions. Left in place, they would follow the
        // three entries set here and the expected MenuActions line would not match.
        for (int m = 0; m < MAX_MENU_ACTIONS; ++m) config.MenuActions[m].code = 0;
        config.keyCount = 2;
        config.keys[0].keyCode = 0x0073;
        config.keys[1].keyCode = 0x40C1;
        struct Start {
            ActionSlot* slot;
            const wchar_t *path, *args;
        } starts[] = {
            {&config.keys[0].slots[0], L"\\Windows\\calc.exe", nullptr},
            {&config.keys[0].slots[1], L"\\Windows\\calc.exe", L"-x"},  // other arguments: a line of its own
            {&config.keys[0].slots[3], L"\\Windows\\calc.exe", L""},    // no arguments, as the first
            {&config.keys[1].slots[0], nullptr, L"-x"},
            {&config.keys[1].slots[2], L"\\Windows\\calc.exe", L"-x"},
            {&config.MenuActions[0], L"\\Windows\\calc.exe", L"-x"},
            {&config.MenuActions[1], L"\\Windows\\notes.exe", nullptr},
            {&config.MenuActions[2], nullptr, nullptr},  // starts nothing: needs no line
        };
        for (const Start& start : starts) {
            start.slot->kind = Program;
            // A stale id that differs from every id expected below, so the test fails if the
            // writer prints the old code instead of a new one.
            start.slot->code = 0x77;
            AttachProgram(start.slot, start.path, start.args);
        }
        char text[CONFIG_TEXT_BYTES];
        ASSERT_GT(FormatConfiguration(&config, text, sizeof text, nullptr), 0);
        std::string written = text;
        // The cut stops before the blank line ahead of the first Key line, which is why the last
        // expected Exec line has no line end. substr takes a length, hence the subtraction of the
        // start.
        std::string execs = written.substr(written.find("Exec"), written.find("\r\n\r\nKey") - written.find("Exec"));
        EXPECT_EQ(execs,
                  "Exec 0001 \"\\Windows\\calc.exe\" \r\n"
                  "Exec 0002 \"\\Windows\\calc.exe\" -x\r\n"
                  "Exec 0003 \"\" -x\r\n"
                  "Exec 0004 \"\\Windows\\notes.exe\" ");
        // Slots that were not assigned are written as a0000 rather than left out, since a slot is
        // known only by its position in the line.
        EXPECT_NE(written.find("Key 0073 e0001 e0002 a0000 e0001\r\nKey 40c1 e0003 a0000 e0002 a0000\r\n"),
                  std::string::npos)
            << written;
        EXPECT_NE(written.find("MenuActions  e0002 e0004 effff\r\n"), std::string::npos) << written;
        // A program slot with neither path nor arguments has no Exec line to point to, so it gets
        // the id 0xFFFF in the record as in the text.
        EXPECT_EQ(config.MenuActions[2].code, 0xFFFF);
    });
}

TEST_F(ConfigWriterTest, WhatIsWrittenReadsBackTheSameExceptForNewExecIds) {
    AsService([&] {
        ScopedConfig original, reread;
        ResetConfig(&original.config);
        BindEndWithTaskManagerAndProgramHold(&original.config);
        // Takes index 1, after End, and raises the count to 2 in one step. As a reference into the
        // original record, app later shows the id the writer stores.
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
        // Leading blanks belong to the caption and must survive, unlike blanks at the end, which
        // the writer refuses.
        original.config.tmExceptions[0] = CopyText(L"  Spaced caption");
        ASSERT_TRUE(WriteConfiguration(&original.config, NULL));
        EXPECT_EQ(app.slots[0].code, 2) << "renumbered after End's hold";
        // The reset gives reread a default menu, so the zero codes checked below can only come
        // from the reading, which has to replace the defaults even when the written menu is empty.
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
        // The Keystroke kind is not expected to survive here: with code 0 the slot only has to
        // come back empty.
        EXPECT_TRUE(IsEmptySlot(&b.keys[1].slots[1]));
        EXPECT_EQ(b.keys[1].slots[2].kind, Inert);
        EXPECT_EQ(b.keys[1].slots[2].code, 0x1234);
        EXPECT_EQ(b.keys[1].slots[3].code, 0x2043);
        for (int m = 0; m < MAX_MENU_ACTIONS; ++m) EXPECT_EQ(b.MenuActions[m].code, 0) << "an empty menu stays empty";
        EXPECT_STREQ(b.tmExceptions[0], L"  Spaced caption");
    });
}

// The limit lies at 250 characters, not counting the line end. "TMException " takes 12 of them, so
// a caption of 238 just fits and one of 239 is a character too long.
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
        // Starts as the success value, so a refused case passes only if the writer stores its
        // reason.
        ConfigWriteResult result = CONFIG_WRITTEN;
        bool written = false;
        AsService([&] {
            ScopedConfig scoped;
            ResetConfig(&scoped.config);
            // A count of zero leaves the field out, so each case tries one kind of line.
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
                EXPECT_EQ(config_records::Difference(scoped.config, reread.config), "");
            }
        });
        EXPECT_EQ(written, c.accepted) << c.pathChars << "/" << c.argChars << "/" << c.exceptionChars;
        if (!c.accepted) {
            EXPECT_EQ(result, CONFIG_LINE_TOO_LONG);
            EXPECT_EQ(ReadConfigFile(), "Options 0001\r\n");
        }
        // An accepted case has replaced the file, so the old text is put back for the next case,
        // whose refusal is judged by it.
        WriteConfig("Options 0001\r\n");
    }
}

// Every limit at once: 31 buttons whose 124 slots start 31 programs with
// lines of the reader's full length, a full menu, 30 exceptions of full
// length. One program more is refused and leaves the old file.
TEST_F(ConfigWriterTest, TheFullestRecordIsWrittenAndOneProgramMoreIsRefused) {
    // Both runs fill the same slots, menu and exceptions. Only the number of distinct programs
    // differs, so the second refusal can be put down to that alone.
    for (int programs : {31, 32}) {
        SCOPED_TRACE(std::to_string(programs) + " programs");
        StartFrom("Options 0001\r\n");
        // Neither run expects this value, so the writer has to store both outcomes itself.
        ConfigWriteResult result = CONFIG_NOT_CREATED;
        AsService([&] {
            ScopedConfig scoped, reread;
            ButtonConfig& config = scoped.config;
            ResetConfig(&config);
            config.keyCount = MAX_KEYS;
            for (int k = 0; k < MAX_KEYS; ++k) {
                config.keys[k].keyCode = static_cast<WORD>(0x0100 + k);
                for (int s = 0; s < SLOT_COUNT; ++s) {
                    // Numbers the slots 0 to 123 and wraps them at the program count. With 31,
                    // each program is started by four slots; with 32, the first 28 are started by
                    // four and the last four by three, so all 32 are still in use. The paths
                    // differ only in their second character, which runs upwards from 'A'.
                    int program = (k * SLOT_COUNT + s) % programs;
                    // "Exec 0001 \"" + 150 + "\" " + 87: 250 characters.
                    std::wstring path = L"\\" + std::wstring(1, static_cast<wchar_t>(L'A' + program)) + std::wstring(148, L'p');
                    config.keys[k].slots[s].kind = Program;
                    config.keys[k].slots[s].code = 0x77;
                    AttachProgram(&config.keys[k].slots[s], path.c_str(), std::wstring(87, L'a').c_str());
                }
            }
            // The menu cycles through the four kinds, and its codes start at 1 because code 0
            // marks an empty entry. Its program entries repeat programs of the buttons and so need
            // no further Exec lines.
            const ActionKind kinds[] = {BuiltIn, Keystroke, Inert, Program};
            for (int m = 0; m < MAX_MENU_ACTIONS; ++m) {
                config.MenuActions[m].kind = kinds[m % 4];
                config.MenuActions[m].code = static_cast<WORD>(m + 1);
                // The menu index also picks a button here, so MAX_MENU_ACTIONS may not exceed
                // MAX_KEYS.
                AttachProgram(&config.MenuActions[m], config.keys[m].slots[0].programPath,
                              config.keys[m].slots[0].programArgs);
            }
            // The keyword's 12 characters and 238 of caption fill a line of 250. The letters start
            // over after z, so the 27th caption equals the first, and such repeats must be kept
            // too.
            for (int t = 0; t < MAX_TM_EXCEPTIONS; ++t) config.tmExceptions[t] = CopyText(std::wstring(238, static_cast<wchar_t>(L'a' + t % 26)).c_str());
            bool written = WriteConfiguration(&config, &result);
            if (!written) {
                EXPECT_EQ(config.keys[0].slots[0].code, 0x77) << "a refused record keeps its ids";
                // Leaves only the lambda: the checks on the result and the old file below still
                // run.
                return;
            }
            AnswerTheReadersMessage();
            EXPECT_TRUE(ReadConfiguration(&reread.config));
            EXPECT_EQ(config_records::Difference(config, reread.config), "");
        });
        EXPECT_EQ(result, programs == 31 ? CONFIG_WRITTEN : CONFIG_TOO_MANY_PROGRAMS);
        if (programs == 31) {
            // Strictly less, because the terminating zero needs a byte of the buffer as well. With
            // line ends, the 31 Exec lines take 252 bytes each, 7812 in all, the 30 exceptions
            // 7560, and the 31 Key lines of 34 bytes 1054.
            EXPECT_LT(ReadConfigFile().size(), static_cast<size_t>(CONFIG_TEXT_BYTES));
        } else {
            EXPECT_EQ(ReadConfigFile(), "Options 0001\r\n");
        }
    }
    EXPECT_TRUE(NoMessageShown());
}

// What the file cannot hold as it stands is refused with the field it is in;
// what it can hold, however odd, reads back the same.
TEST_F(ConfigWriterTest, TextsAreWrittenOnlyWhenTheyReadBackTheSame) {
    enum Field { PATH, ARGS, EXCEPTION };
    // A text passes when each character has a Windows-1252 byte that converts back to the same
    // character and nothing in it ends the field early. U+20AC passes as byte 0x80, while U+0080
    // does not, because that byte reads back as the euro sign. A semicolon starts a comment, a
    // quote closes the path, and CR or LF ends the line. Arguments and captions run to the end of
    // the line, so quotes may stand in them.
    struct Case {
        Field field;
        const wchar_t* text;
        ConfigWriteResult result;
    } cases[] = {
        {PATH, L" \\My Documents\\a b.lnk ", CONFIG_WRITTEN},  // spaces inside the quotes stay
        {PATH, L"\\Windows\\\x20ac\x0081\x00ff?\t.exe", CONFIG_WRITTEN},
        {PATH, L"\\a;b.exe", CONFIG_BAD_PROGRAM_PATH},
        {PATH, L"\\a\"b.exe", CONFIG_BAD_PROGRAM_PATH},
        {PATH, L"\\a\rb.exe", CONFIG_BAD_PROGRAM_PATH},
        {PATH, L"\\\x0100.exe", CONFIG_BAD_PROGRAM_PATH},  // no byte in the code page: written as '?'
        {PATH, L"\\\x0080.exe", CONFIG_BAD_PROGRAM_PATH},
        {PATH, L"\\\xd83d\xde00.exe", CONFIG_BAD_PROGRAM_PATH},
        {ARGS, L"\"quoted\" x\ty", CONFIG_WRITTEN},
        {ARGS, L"-x;y", CONFIG_BAD_PROGRAM_ARGS},
        {ARGS, L" -x", CONFIG_BAD_PROGRAM_ARGS},  // the reader skips white space before the arguments
        {ARGS, L"-x ", CONFIG_BAD_PROGRAM_ARGS},  // and trims it at the end of the line
        {ARGS, L"-x\t", CONFIG_BAD_PROGRAM_ARGS},
        {ARGS, L"-x\ny", CONFIG_BAD_PROGRAM_ARGS},
        {ARGS, L"\x4e2d", CONFIG_BAD_PROGRAM_ARGS},
        {EXCEPTION, L"  Spaced \"caption\"", CONFIG_WRITTEN},
        {EXCEPTION, L"", CONFIG_WRITTEN},
        {EXCEPTION, L"Inbox; 3 new", CONFIG_BAD_EXCEPTION},
        {EXCEPTION, L"Inbox ", CONFIG_BAD_EXCEPTION},
        {EXCEPTION, L"\tInbox", CONFIG_BAD_EXCEPTION},  // control characters before the text are skipped
        {EXCEPTION, L"In\nbox", CONFIG_BAD_EXCEPTION},
        {EXCEPTION, L"\x2028", CONFIG_BAD_EXCEPTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(config_records::Printable(c.text));
        StartFrom("Options 0001\r\n");
        ConfigWriteResult result = CONFIG_NOT_CREATED;
        AnswerTheReadersMessage();
        AsService([&] {
            ScopedConfig scoped, reread;
            ResetConfig(&scoped.config);
            // Only the field under test gets the odd text. The other program field gets a plain
            // value, so a refusal can only name the field of the case.
            if (c.field == EXCEPTION) {
                scoped.config.tmExceptions[0] = CopyText(c.text);
            } else {
                scoped.config.keyCount = 1;
                scoped.config.keys[0].keyCode = 0x0073;
                scoped.config.keys[0].slots[0].kind = Program;
                AttachProgram(&scoped.config.keys[0].slots[0], c.field == PATH ? c.text : L"\\Windows\\x.exe",
                              c.field == ARGS ? c.text : L"-a");
            }
            if (!WriteConfiguration(&scoped.config, &result)) return;
            EXPECT_TRUE(ReadConfiguration(&reread.config));
            EXPECT_EQ(config_records::Difference(scoped.config, reread.config), "");
        });
        EXPECT_EQ(result, c.result);
        if (c.result != CONFIG_WRITTEN) {
            EXPECT_EQ(ReadConfigFile(), "Options 0001\r\n");
        }
        // Holds for both outcomes: nothing may remain at kNewPath after a refusal or after a
        // successful write.
        EXPECT_FALSE(Exists(kNewPath));
    }
    EXPECT_TRUE(NoMessageShown());
}

TEST_F(ConfigWriterTest, TwoButtonsWithOneKeyCodeOrMoreExceptionsThanTheReaderKeepsAreRefused) {
    ConfigWriteResult duplicate = CONFIG_WRITTEN, exceptions = CONFIG_WRITTEN;
    AsService([&] {
        ScopedConfig scoped;
        ResetConfig(&scoped.config);
        scoped.config.keyCount = 3;
        scoped.config.keys[0].keyCode = 0x0073;
        // Differs from the other two codes only in its high byte. The equal pair is the first and
        // the third, so comparing neighbours alone would not find it.
        scoped.config.keys[1].keyCode = 0x1073;
        scoped.config.keys[2].keyCode = 0x0073;
        EXPECT_FALSE(WriteConfiguration(&scoped.config, &duplicate));
        // Takes the third button, and with it the duplicate, out of the record, so the second
        // refusal is about the exceptions.
        scoped.config.keyCount = 2;
        // The bound is inclusive, which sets one caption more than the reader keeps.
        for (int t = 0; t <= MAX_TM_EXCEPTIONS; ++t) scoped.config.tmExceptions[t] = CopyText(L"Window");
        EXPECT_FALSE(WriteConfiguration(&scoped.config, &exceptions));
    });
    EXPECT_EQ(duplicate, CONFIG_DUPLICATE_KEY);
    EXPECT_EQ(exceptions, CONFIG_TOO_MANY_EXCEPTIONS);
    // No file was put in place in this test, so a refusal must not create one either.
    EXPECT_FALSE(Exists(kConfigPath));
}

}  // namespace
