// The settings program's start-up: the splash for at least two seconds while
// the lists are built, then the main dialog with its menu bar, sized by the
// shell; a language file it cannot read ends it before anything shows; the
// reader's errors are shown and it goes on; the notices for a program on a
// storage card and for a Windows key taken over from the buttons that use it.
#include "SettingsProgramFixture.h"

namespace {

struct SettingsStartUpTest : SettingsProgramFixture {};

TEST_F(SettingsStartUpTest, TheSplashStaysTwoSecondsWhileTheListsAreBuiltThenTheMainDialogShows) {
    StartProgram();
    size_t shown = Find("MorvikSettings.exe window-shown class=\"MorvikSplashWindow\"");
    size_t probed = Find("MorvikSettings.exe camera-setting");
    size_t hidden = Find("MorvikSettings.exe window-hidden class=\"MorvikSplashWindow\"");
    size_t opened = Find("MorvikSettings.exe dialog-open template=107 caption=\"Morvik Settings\" owner=none modal=no");
    ASSERT_NE(shown, std::string::npos);
    ASSERT_NE(hidden, std::string::npos);
    ASSERT_NE(opened, std::string::npos);
    EXPECT_LT(shown, probed) << "the action list, which asks for the camera, is built behind the splash";
    EXPECT_LT(probed, hidden);
    EXPECT_LT(hidden, opened);
    EXPECT_GE(TimeOf(hidden) - TimeOf(shown), 2000u);
    EXPECT_LT(TimeOf(hidden) - TimeOf(shown), 2100u);
    EXPECT_TRUE(Logged("menubar owner=Dialog/\"Morvik Settings\" resource=20000 buttons=2", opened));
    EXPECT_TRUE(Logged("dialog-init window=Dialog/\"Morvik Settings\" flags=0x0000000D rect=0,26,240,268", opened))
        << "full screen between the task bar and the menu bar, with the shell's ok";
    EXPECT_TRUE(MessageBoxes().empty()) << "no notice on a plain installation";

    // The template's one control: the description button, multi-line, at the top left.
    HWND dialog = MainDialog();
    DWORD style = 0;
    device.Call([&] { style = static_cast<DWORD>(GetWindowLongW(GetDlgItem(dialog, 1028), GWL_STYLE)); }, L"probe.exe");
    EXPECT_EQ(style & (BS_MULTILINE | BS_LEFT | BS_TOP | WS_TABSTOP | WS_VISIBLE),
              static_cast<DWORD>(BS_MULTILINE | BS_LEFT | BS_TOP | WS_TABSTOP | WS_VISIBLE));
    Type(VK_ESCAPE);
    ExpectEndedWith(0);
}

TEST_F(SettingsStartUpTest, ALanguageFileItCannotReadEndsItBeforeAnythingShows) {
    struct Case {
        const char* what;
        std::string bytes;  // "" deletes the file
        const char* text;
    } cases[] = {
        {"missing", "", "Error opening file \\Program Files\\Morvik\\Morvik.lng "},
        {"no byte-order mark", std::string(":0\r\n", 4),
         "File \\\"\\Program Files\\Morvik\\Morvik.lng\\\" error: invalid unicode signature."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t from = device.journal.Size();
        std::string host = device.HostPath(std::wstring(kFolder) + L"Morvik.lng");
        if (c.bytes.empty()) std::remove(host.c_str());
        else ASSERT_TRUE(sim::storage::WriteWholeFile(device, std::wstring(kFolder) + L"Morvik.lng", c.bytes));
        device.AnswerMessageBox(IDOK);
        program = device.Start(kProgram);
        device.RunFor(1000);
        EXPECT_TRUE(Logged(std::string("MorvikSettings.exe message-box owner=none caption=\"LNG file error\" text=\"") +
                               c.text + "\" flags=0x00040010",
                           from))
            << device.journal.Text(from);
        EXPECT_FALSE(Logged("MorvikSplashWindow", from));
        EXPECT_FALSE(Logged("dialog-open", from));
        ExpectEndedWith(1);
    }
}

TEST_F(SettingsStartUpTest, AConfigurationErrorIsShownAndTheProgramGoesOnWithWhatWasRead) {
    WriteConfig("Key 0073 A0007\r\nOptions 6\r\n");
    device.AnswerMessageBox(IDOK);
    StartProgram();
    EXPECT_TRUE(Logged("MorvikSettings.exe message-box owner=none caption=\"Error reading Config\" "
                       "text=\"\\Program Files\\Morvik\\Morvik.cfg(2): Invalid Options parameter\""));
    // The End key read before the error is in the list, taken over: its option can be set.
    Choose(VK_TSOFT2, {L"General"}, false);
    Type(VK_RIGHT);
    EXPECT_EQ(Level(1), (std::vector<std::string>{"Run hold action on release", "End key hangs up calls *",
                                                   "Show notices *", "Show clock on wake-up",
                                                   "Quick switch in task manager"}));
    Type(VK_ESCAPE);
    Type(VK_ESCAPE);
    Type(VK_ESCAPE);
    ExpectEndedWith(0);
}

// Installed in a folder of a storage card, the program says once, after its
// dialog shows, that its buttons need the card; a folder of the device that
// is no card says nothing.
TEST_F(SettingsStartUpTest, InstalledOnAStorageCardItSaysSoOnceOverItsDialog) {
    struct Case {
        const wchar_t* folder;
        bool notice;
    } cases[] = {
        {L"\\Storage Card\\Morvik\\", true},
        {L"\\Program Files\\Morvik\\", false},
        {L"\\Tools\\Morvik\\", false},
    };
    std::string language;
    ASSERT_TRUE(sim::storage::ReadWholeFile(device, std::wstring(kFolder) + L"Morvik.lng", &language));
    for (const Case& c : cases) {
        SCOPED_TRACE(sim::Narrow(c.folder));
        size_t from = device.journal.Size();
        std::wstring path = std::wstring(c.folder) + L"MorvikSettings.exe";
        ASSERT_TRUE(device.InstallProgram(path, L"MorvikSettings"));
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, std::wstring(c.folder) + L"Morvik.lng", language));
        device.AnswerMessageBox(IDOK);
        program = device.Start(path);
        device.RunFor(3000);
        std::vector<std::string> boxes = MessageBoxes(from);
        if (c.notice) {
            ASSERT_EQ(boxes.size(), 1u) << device.journal.Text(from);
            EXPECT_NE(boxes[0].find("owner=Dialog/\"Morvik Settings\" caption=\"\" text=\"Morvik is installed on a "
                                    "storage card. Its buttons work only while the card is in the device.\" "
                                    "flags=0x00040040"),
                      std::string::npos)
                << boxes[0];
            EXPECT_LT(Find("window-shown class=\"Dialog\" title=\"Morvik Settings\"", from),
                      Find("MorvikSettings.exe message-box", from));
        } else {
            EXPECT_TRUE(boxes.empty()) << boxes[0];
        }
        Type(VK_ESCAPE);
        ExpectEndedWith(0);
    }
}

// The Windows key taken over while the application buttons (which send it as
// their modifier) stay with the system: the warning names each of them.
TEST_F(SettingsStartUpTest, TakingTheWindowsKeyWarnsOfTheButtonsLeftToTheSystemThatUseIt) {
    struct Case {
        const char* config;
        const char* names;  // null: no warning
    } cases[] = {
        {"Key 405B A0007\r\n", "\\\"Calendar\\\", \\\"Contacts\\\", \\\"Notes\\\", \\\"Win+F6\\\""},
        {"Key 405B A0007\r\nKey 40C2 A0003\r\nKey 4075\r\n", "\\\"Calendar\\\", \\\"Notes\\\""},
        {"Key 40C1 A0007\r\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        size_t from = device.journal.Size();
        WriteConfig(c.config);
        device.AnswerMessageBox(IDOK);
        StartProgram();
        std::vector<std::string> boxes = MessageBoxes(from);
        if (c.names != nullptr) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find(std::string("owner=none caption=\"\" text=\"The Windows key is taken over. These "
                                                "buttons left to the system use it and may stop working: ") +
                                    c.names + "\" flags=0x00040030"),
                      std::string::npos)
                << boxes[0];
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        Type(VK_ESCAPE);
        ExpectEndedWith(0);
    }
}

}  // namespace
