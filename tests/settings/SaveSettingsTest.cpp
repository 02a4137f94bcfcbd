// Save and quit: the file holds the buttons the program takes over, the
// shell's registrations follow the gestures, the service reloads; a button
// given back to the system asks whether to restart; and a save the writer
// refuses or that fails says which and why, and leaves the file, the
// registry and the program's edits as they were.
#include "SettingsProgramFixture.h"

#include "config/ShellButtons.h"
#include "settings/ButtonList.h"
#include "settings/SettingsConfig.h"

namespace {

// End sends application button 7, which the device has not registered; the
// program's own registration of button 8 is no longer used; volume up is
// taken over and does nothing; application button 1 opens the task manager.
const char kConfigText[] = "Options 0006\r\nKey 0073 K40C7\r\nKey 0075\r\nKey 40C1 A0007\r\n";

struct SaveSettingsTest : SettingsProgramFixture {
    void SetUp() override {
        SettingsProgramFixture::SetUp();
        WriteConfig(kConfigText);
        SetNumber(ButtonKey(0x40C8), L"MorvikFlags", 0);
        SetText(ButtonKey(0x40C8), L"Name", L"Recorder");
    }
    void SaveByMenu() { Choose(VK_TSOFT1, {L"Save and quit"}); }
};

TEST_F(SaveSettingsTest, TheFileHoldsTheButtonsTakenOverTheRegistrationsFollowAndTheServiceReloads) {
    struct Way {
        const char* what;
        std::function<void(SaveSettingsTest*)> save;
    } ways[] = {
        {"the left soft key's Save and quit", [](SaveSettingsTest* t) { t->SaveByMenu(); }},
        {"the task bar's ok", [](SaveSettingsTest* t) { t->device.Tap(226, 13); }},
    };
    StartService();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        WriteConfig(kConfigText);
        size_t from = device.journal.Size();
        StartProgram();
        way.save(this);
        ExpectEndedWith(0);
        std::string saved = Bytes(kConfigPath);
        // In the order of the list: the shell's buttons first, then the device's own.
        EXPECT_NE(saved.find("\r\nKey 40c1 a0007 a0000 a0000 a0000\r\n"
                             "Key 0075 a0000 a0000 a0000 a0000\r\n"
                             "Key 0073 k40c7 a0000 a0000 a0000\r\n\r\n"),
                  std::string::npos)
            << saved;
        EXPECT_NE(saved.find("Options 0006\r\n"), std::string::npos);
        EXPECT_EQ(Value(ButtonKey(0x40C7), L"MorvikFlags"), std::make_pair(DWORD(REG_DWORD), std::string(4, '\0')));
        EXPECT_EQ(Value(ButtonKey(0x40C7), L"Name"), std::make_pair(DWORD(REG_SZ), Utf16(L"App button 7")));
        EXPECT_FALSE(KeyExists(ButtonKey(0x40C8))) << "the program's own registration that no gesture uses";
        EXPECT_EQ(Value(ButtonKey(0x40C1), L"Name"), std::make_pair(DWORD(REG_SZ), Utf16(L"Calendar")));
        EXPECT_TRUE(MessageBoxes(from).empty()) << "nothing asks for a restart";
        EXPECT_TRUE(Logged(kReload, from));
        SetNumber(ButtonKey(0x40C8), L"MorvikFlags", 0);
    }
}

// A button that the program took over when it started and that goes back to
// the system keeps the shell from its own use of it until the device
// restarts: the save asks. What the button setup will do is done here in the
// program's process.
TEST_F(SaveSettingsTest, AButtonGivenBackToTheSystemAsksToRestart) {
    struct Case {
        const char* what;
        WORD code;
        ButtonMode mode;
        int answer;  // 0: no question
    } cases[] = {
        {"volume up given back, restart", 0x0075, ModeSystem, IDYES},
        {"End given back, no restart", 0x0073, ModeSystem, IDNO},
        {"volume down, never taken, stays with the system", 0x0076, ModeSystem, 0},
        {"volume up now with its actions", 0x0075, ModeActions, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteConfig(kConfigText);
        WORD code = c.code;
        ButtonMode mode = c.mode;
        Hook([code, mode] { ButtonList()->modes[FindButton(code)] = mode; });
        size_t from = device.journal.Size();
        StartProgram();
        if (c.answer != 0) device.AnswerMessageBox(c.answer);
        SaveByMenu();
        device.RunFor(500);
        std::vector<std::string> boxes = MessageBoxes(from);
        if (c.answer == 0) {
            EXPECT_TRUE(boxes.empty()) << boxes.front();
            ExpectEndedWith(0);
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("owner=Dialog/\"Morvik Settings\" caption=\"Restart device\" text=\"Some changes take "
                                "effect only after a soft reset. Restart the device now?\" flags=0x00040004"),
                  std::string::npos)
            << boxes[0];
        EXPECT_EQ(Logged("MorvikSettings.exe hal-reboot", from), c.answer == IDYES);
        EXPECT_EQ(Logged("device reboot", from), c.answer == IDYES);
        if (c.answer == IDNO) ExpectEndedWith(0);
        // Saved before the question: the button given back is no longer in the file.
        std::string saved = Bytes(kConfigPath);
        char key[16];
        std::snprintf(key, sizeof key, "Key %04x", code);
        EXPECT_EQ(saved.find(key), std::string::npos) << saved;
    }
}

// Everything the writer refuses, and its failures: the message names the
// reason, nothing is saved, and the program stays open with the edits, so
// that the person can mend them or quit.
TEST_F(SaveSettingsTest, ARefusedOrFailedWriteSaysWhyAndLeavesFileRegistryAndEditsAsTheyWere) {
    static const std::wstring kLong(245, L'x');
    struct Case {
        const char* what;
        std::function<void()> edit;      // in the program, as its dialogs would
        std::function<void(SaveSettingsTest*)> fault;
        const char* reason;
    } cases[] = {
        {"Morvik.cfg read-only", nullptr,
         [](SaveSettingsTest* t) {
             t->device.Call([] { SetFileAttributesW(L"\\Program Files\\Morvik\\Morvik.cfg", FILE_ATTRIBUTE_READONLY); });
         },
         "Morvik.cfg could not be created in \\Program Files\\Morvik\\: the folder cannot be written to, or the "
         "file is read-only."},
        {"a line too long", [] { SettingsConfig()->tmExceptions[0] = CopyText(kLong.c_str()); }, nullptr,
         "is longer than one line of the configuration file holds (250 characters)."},
        {"32 programs",
         [] {
             for (int i = 0; i < 32; ++i) {
                 ActionSlot* slot = &SettingsConfig()->keys[i / 4].slots[i % 4];
                 slot->kind = Program;
                 std::wstring path = L"\\Windows\\program" + std::to_wstring(i) + L".exe";
                 AttachProgram(slot, path.c_str(), nullptr);
                 ButtonList()->modes[i / 4] = ModeActions;
             }
         },
         nullptr, "More than 31 different programs are assigned"},
        {"a semicolon in a path",
         [] {
             ActionSlot* slot = &SettingsConfig()->keys[FindButton(0x0075)].slots[1];
             slot->kind = Program;
             AttachProgram(slot, L"\\Windows\\a;b.exe", nullptr);
             ButtonList()->modes[FindButton(0x0075)] = ModeActions;
         },
         nullptr, "A program path holds a character the configuration file cannot keep"},
        {"arguments that begin with a blank",
         [] {
             ActionSlot* slot = &SettingsConfig()->keys[FindButton(0x0075)].slots[1];
             slot->kind = Program;
             AttachProgram(slot, L"\\Windows\\calc.exe", L" -x");
             ButtonList()->modes[FindButton(0x0075)] = ModeActions;
         },
         nullptr, "The arguments of a program hold a character"},
        {"a semicolon in an exception", [] { SettingsConfig()->tmExceptions[0] = CopyText(L"Calc;"); }, nullptr,
         "A task manager exception holds a character"},
        {"two buttons with one code",
         [] {
             int down = FindButton(0x0076);
             SettingsConfig()->keys[down].keyCode = 0x0075;
             ButtonList()->modes[down] = ModeDisabled;
         },
         nullptr, "Two buttons have the same key code."},
        {"31 exceptions",
         [] {
             for (int t = 0; t <= MAX_TM_EXCEPTIONS; ++t)
                 SettingsConfig()->tmExceptions[t] = CopyText((L"Window " + std::to_wstring(t)).c_str());
         },
         nullptr, "There are more than 30 task manager exceptions"},
        {"a write that fails", nullptr,
         [](SaveSettingsTest* t) { t->device.faults.Add("WriteFile", "\\Program Files\\Morvik\\Morvik.cfg.new"); },
         "Morvik.cfg in \\Program Files\\Morvik\\ could not be written completely: the storage may be full or "
         "failing. The old file is kept."},
    };
    StartService();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteConfig(kConfigText);
        std::string config = Bytes(kConfigPath), registry = RegistryFile();
        Hook(c.edit ? c.edit : std::function<void()>([] {}));
        size_t from = device.journal.Size();
        StartProgram();
        if (c.fault) c.fault(this);
        device.AnswerMessageBox(IDOK);
        SaveByMenu();
        device.RunFor(500);
        std::vector<std::string> boxes = MessageBoxes(from);
        ASSERT_EQ(boxes.size(), 1u) << device.journal.Text(from);
        EXPECT_NE(boxes[0].find("owner=Dialog/\"Morvik Settings\" caption=\"Settings not saved\""), std::string::npos)
            << boxes[0];
        EXPECT_NE(boxes[0].find(c.reason), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find("\\n\\nNothing was saved: the configuration file and the button registrations are as "
                                "they were. Your changes are still open here.\" flags=0x00040030"),
                  std::string::npos)
            << boxes[0];
        EXPECT_TRUE(ProgramRunning()) << "the program stays open with the edits";
        EXPECT_NE(MainDialog(), nullptr);
        EXPECT_EQ(Bytes(kConfigPath), config);
        EXPECT_EQ(RegistryFile(), registry);
        EXPECT_FALSE(Logged(kReload, from)) << "the service is told only when the program ends";
        device.faults.Clear();
        device.Call([] { SetFileAttributesW(L"\\Program Files\\Morvik\\Morvik.cfg", FILE_ATTRIBUTE_NORMAL); });
        Type(VK_ESCAPE);
        ExpectEndedWith(0);
        EXPECT_EQ(Bytes(kConfigPath), config);
        EXPECT_TRUE(Logged(kReload, from));
    }
}

}  // namespace
