// The shell's registrations of the application buttons: reading them as the
// device or this program left them, writing the program's own, and the save
// that writes and deletes them by what the gestures send.
#include "SettingsFixture.h"

#include "config/ShellButtons.h"
#include "settings/ShellButtonWriter.h"
#include "settings/ShellRegistrations.h"

namespace {

struct ShellButtonRegistryTest : SettingsFixture {
    static std::string Dword(DWORD value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
    static std::pair<DWORD, std::string> Text(const std::wstring& text) { return {REG_SZ, Utf16(text)}; }
    static std::pair<DWORD, std::string> Number(DWORD value) { return {REG_DWORD, Dword(value)}; }

    // What ReadShellButton tells of a code, as text for comparing.
    struct Reading {
        int state = -1;
        std::wstring name, iconFile;
        DWORD marker = 0xDEAD;
        WORD iconNumber = 0xBEEF;
    };
    Reading Read(WORD code) {
        Reading reading;
        AsSettings([&] {
            WCHAR name[SHELL_TEXT_CHARS] = L"untouched", icon[SHELL_TEXT_CHARS] = L"untouched";
            reading.state = ReadShellButton(code, name, &reading.marker, icon, &reading.iconNumber);
            reading.name = name;
            reading.iconFile = icon;
        });
        return reading;
    }

    // The settings being edited: one button, the End key, whose single press sends the keystroke.
    void AssignToEnd(WORD keystroke) {
        WriteConfig("Key 0073 K" + Hex4(keystroke) + "\r\n");
    }
    static std::string Hex4(WORD code) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04X", code);
        return digits;
    }
    void Save() {
        WithLists([] { SaveShellRegistrations(); });
    }
};

TEST_F(ShellButtonRegistryTest, AnAssignedAppButtonIsRegisteredWithTheCreationValuesAndDeletedWhenNoLongerUsed) {
    const std::wstring key = ButtonKey(0x40C7);
    ASSERT_FALSE(KeyExists(key));
    AssignToEnd(0x40C7);
    Save();
    const std::wstring icon = L"\\Program Files\\Morvik\\MorvikSettings.exe, -10000";
    EXPECT_EQ(Value(key, nullptr), Text(L""));
    EXPECT_EQ(Value(key, L"WndCls"), Text(L""));
    EXPECT_EQ(Value(key, L"BtnWnd"), Number(0));
    EXPECT_EQ(Value(key, L"Flags"), Number(9));
    EXPECT_EQ(Value(key, L"MorvikFlags"), Number(0));
    EXPECT_EQ(Value(key, L"Icon"), Text(icon));
    // Never named in the button setup: the name the catalogue gives an unregistered button.
    EXPECT_EQ(Value(key, L"Name"), Text(L"App button 7"));
    EXPECT_EQ(Read(0x40C7).state, SHELL_BUTTON_OWN);

    AssignToEnd(0x000D);
    Save();
    EXPECT_FALSE(KeyExists(key));
}

TEST_F(ShellButtonRegistryTest, ASecondSaveRewritesOnlyTheMarkerTheIconAndTheName) {
    AssignToEnd(0x40C7);
    Save();
    size_t mark = device.journal.Size();
    Save();
    std::vector<std::string> changes;
    for (const std::string& line : device.journal.Since(mark))
        if (line.find("reg-") != std::string::npos) changes.push_back(line.substr(line.find("reg-")));
    const std::string key = "key=\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shell\\Keys\\40C7\"";
    ASSERT_EQ(changes.size(), 3u) << device.journal.Text();
    EXPECT_EQ(changes[0], "reg-set " + key + " value=\"MorvikFlags\" type=REG_DWORD data=0x00000000");
    EXPECT_EQ(changes[1].rfind("reg-set " + key + " value=\"Icon\"", 0), 0u) << changes[1];
    EXPECT_EQ(changes[2], "reg-set " + key + " value=\"Name\" type=REG_SZ data=\"App button 7\"");
}

TEST_F(ShellButtonRegistryTest, TheDevicesOwnRegistrationsAreNeverWrittenOrDeleted) {
    // 40C1 is the device's Calendar button; first used by a gesture, then by none.
    AssignToEnd(0x40C1);
    size_t mark = device.journal.Size();
    Save();
    AssignToEnd(0x000D);
    Save();
    EXPECT_FALSE(Logged("reg-", mark)) << device.journal.Text();
    Reading calendar = Read(0x40C1);
    EXPECT_EQ(calendar.state, SHELL_BUTTON_SYSTEM);
    EXPECT_EQ(calendar.name, L"Calendar");
}

TEST_F(ShellButtonRegistryTest, OnlyTheCodesOfTheFifteenAppButtonsAreEverDeleted) {
    struct Case {
        WORD code;
        bool deleted;
    } cases[] = {{0x40C0, false}, {0x40C1, true}, {0x40CF, true}, {0x40D0, false}, {0x0073, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex4(c.code));
        SetText(ButtonKey(c.code), L"Name", L"Some button");
        AsSettings([&] { DeleteShellButton(c.code); });
        EXPECT_EQ(KeyExists(ButtonKey(c.code)), !c.deleted);
    }
}

TEST_F(ShellButtonRegistryTest, TheProgramsIconTextReadsBackAsTheFullPathAndNumber10000) {
    AsSettings([] {
        WCHAR icon[SHELL_ICON_TEXT_CHARS];
        OwnShellIconText(icon);
        EXPECT_TRUE(WriteShellButton(0x40C8, L"Camera", 0, icon));
    });
    Reading reading = Read(0x40C8);
    EXPECT_EQ(reading.state, SHELL_BUTTON_OWN);
    EXPECT_EQ(reading.name, L"Camera");
    EXPECT_EQ(reading.marker, 0u);
    EXPECT_EQ(reading.iconFile, L"\\Program Files\\Morvik\\MorvikSettings.exe");
    EXPECT_EQ(reading.iconNumber, 10000);
}

TEST_F(ShellButtonRegistryTest, ReadingTellsTheStateAndFillsInWhatIsMissing) {
    // No key: nothing is written to the outs.
    Reading none = Read(0x40C9);
    EXPECT_EQ(none.state, SHELL_BUTTON_NONE);
    EXPECT_EQ(none.name, L"untouched");
    EXPECT_EQ(none.iconFile, L"untouched");
    EXPECT_EQ(none.marker, 0xDEADu);
    // No name, no icon: the button's number, an empty file and the number left as it was.
    SetText(ButtonKey(0x40CA), L"WndCls", L"");
    Reading unnamed = Read(0x40CA);
    EXPECT_EQ(unnamed.state, SHELL_BUTTON_SYSTEM);
    EXPECT_EQ(unnamed.name, L"App Button 10");
    EXPECT_EQ(unnamed.marker, 0u);
    EXPECT_EQ(unnamed.iconFile, L"");
    EXPECT_EQ(unnamed.iconNumber, 0xBEEF);
    // The marker's presence makes the registration the program's own, whatever it holds.
    SetNumber(ButtonKey(0x40CB), L"MorvikFlags", 7);
    Reading own = Read(0x40CB);
    EXPECT_EQ(own.state, SHELL_BUTTON_OWN);
    EXPECT_EQ(own.marker, 7u);
}

TEST_F(ShellButtonRegistryTest, AnIconTextSplitsAtItsFirstCommaIntoFileAndNumber) {
    struct Case {
        const wchar_t* text;
        const wchar_t* file;
        WORD number;
    } cases[] = {
        {L"\\Windows\\outres.dll, -10002", L"\\Windows\\outres.dll", 10002},
        {L"\\Windows\\Camera.exe,0", L"\\Windows\\Camera.exe", 0},
        {L"x.dll, -0x1F", L"x.dll", 0x1F},
        {L"x.dll ,,- 12abc", L"x.dll ", 12},
        {L"x.dll, -70000", L"x.dll", static_cast<WORD>(70000)},
        {L"x.dll", L"x.dll", 0},
        {L"a,b.dll, 5", L"a", 0},
        {L"odd\xD83D, 5", L"odd\xD83D", 5},  // a half character the text holds is the text's, not a cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sim::Narrow(c.text));
        AsSettings([&] {
            WCHAR file[SHELL_TEXT_CHARS];
            WORD number = 0xBEEF;
            SplitIconText(c.text, file, &number);
            EXPECT_STREQ(file, c.file);
            EXPECT_EQ(number, c.number);
        });
    }
}

TEST_F(ShellButtonRegistryTest, ANameLongerThanTheReadBufferIsCutBeforeAWholeCharacter) {
    // 254 letters, then a character outside the basic plane (two units): the buffer keeps 255.
    std::wstring name(254, L'n');
    name += L"\xD83D\xDCF7 and more";
    SetText(ButtonKey(0x40CC), L"Name", name);
    EXPECT_EQ(Read(0x40CC).name, std::wstring(254, L'n'));
}

TEST_F(ShellButtonRegistryTest, ATextLongerThanARegistrationHoldsIsNotWrittenAtAll) {
    AsSettings([] {
        std::wstring icon(SHELL_ICON_TEXT_CHARS, L'x');
        EXPECT_FALSE(WriteShellButton(0x40CD, L"Long", 0, icon.c_str()));
    });
    EXPECT_FALSE(KeyExists(ButtonKey(0x40CD)));
}

}  // namespace
