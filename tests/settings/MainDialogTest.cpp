// The main dialog: quitting without saving, the soft keys' commands, and the
// message loop's own key rules.
#include "SettingsProgramFixture.h"

#include "settings/KeyRules.h"

namespace {

struct MainDialogTest : SettingsProgramFixture {};

// The file and the registry stay byte for byte as they were, however the
// person quits and whatever was changed meanwhile; a running service is
// still told to reload, and a service that is not running is not looked for
// twice.
TEST_F(MainDialogTest, QuittingWithoutSavingChangesNothingAndStillTellsTheServiceToReload) {
    struct Way {
        const char* what;
        bool service;
        std::function<void(MainDialogTest*)> quit;
    } ways[] = {
        {"Escape", true, [](MainDialogTest* t) { t->Type(VK_ESCAPE); }},
        {"the left soft key's Quit without saving", true,
         [](MainDialogTest* t) { t->Choose(VK_TSOFT1, {L"Quit without saving"}); }},
        {"Escape with no service", false, [](MainDialogTest* t) { t->Type(VK_ESCAPE); }},
    };
    WriteConfig("Options 0006\r\nKey 0073 K40C7\r\nKey 40C1 A0007\r\n");
    SetNumber(ButtonKey(0x40C8), L"MorvikFlags", 0);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        if (way.service && !ServiceRuns()) StartService();
        if (!way.service && ServiceRuns()) {
            device.Call([] { PostMessageW(FindWindowW(SERVICE_WINDOW_CLASS, SERVICE_WINDOW_TITLE), WM_BTN_QUIT, 0, 0); },
                        L"sender.exe");
            device.RunFor(2000);
        }
        std::string config = Bytes(kConfigPath), registry = RegistryFile();
        size_t from = device.journal.Size();
        StartProgram();
        Choose(VK_TSOFT2, {L"General", L"Show clock on wake-up"});
        way.quit(this);
        ExpectEndedWith(0);
        EXPECT_EQ(Bytes(kConfigPath), config);
        EXPECT_EQ(RegistryFile(), registry);
        EXPECT_EQ(Logged(kReload, from), way.service);
        EXPECT_TRUE(MessageBoxes(from).empty());
    }
}

// The commands whose dialogs come with the button setup say so, over the
// main dialog, which stays as it was.
TEST_F(MainDialogTest, CommandsWhoseDialogsAreNotThereYetSaySo) {
    struct Command {
        BYTE softKey;
        const wchar_t* item;  // null: Enter on the description button
    } commands[] = {
        {VK_TSOFT1, L"Add button..."},
        {VK_TSOFT2, L"Task manager exceptions..."},
        {VK_TSOFT2, L"Action menu contents..."},
        {0, nullptr},
    };
    StartProgram();
    for (const Command& command : commands) {
        SCOPED_TRACE(command.item != nullptr ? sim::Narrow(command.item) : "the description button");
        size_t from = device.journal.Size();
        device.AnswerMessageBox(IDOK);
        if (command.item != nullptr) {
            Choose(command.softKey, {command.item});
        } else {
            HWND dialog = MainDialog();
            device.Call([dialog] { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(1028, BN_CLICKED), 0); }, L"sender.exe");
            device.RunFor(100);
        }
        std::vector<std::string> boxes = MessageBoxes(from);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("owner=Dialog/\"Morvik Settings\" caption=\"\" text=\"This part of the settings is not "
                                "available yet.\" flags=0x00040040"),
                  std::string::npos)
            << boxes[0];
        EXPECT_TRUE(ProgramRunning());
    }
    Type(VK_ESCAPE);
    ExpectEndedWith(0);
}

// About shows the splash for five seconds; the summary is exported to the documents folder.
TEST_F(MainDialogTest, AboutShowsTheSplashForFiveSecondsAndTheSummaryIsExported) {
    StartProgram();
    size_t from = device.journal.Size();
    Choose(VK_TSOFT1, {L"About..."});
    device.RunFor(6000);
    size_t shown = Find("MorvikSettings.exe window-shown class=\"MorvikSplashWindow\"", from);
    size_t hidden = Find("MorvikSettings.exe window-hidden class=\"MorvikSplashWindow\"", from);
    ASSERT_NE(shown, std::string::npos);
    ASSERT_NE(hidden, std::string::npos);
    EXPECT_EQ(TimeOf(hidden) - TimeOf(shown), 5000u);

    from = device.journal.Size();
    device.AnswerMessageBox(IDOK);
    Choose(VK_TSOFT1, {L"Export summary"});
    EXPECT_TRUE(Logged("MorvikSettings.exe message-box owner=none caption=\"Settings summary\"", from))
        << device.journal.Text(from);
    std::string summary;
    EXPECT_TRUE(sim::storage::ReadWholeFile(device, L"\\My Documents\\Morvik Settings Summary.txt", &summary));
    Type(VK_ESCAPE);
    ExpectEndedWith(0);
}

// The loop's own rules, for every key they name, with the list focused or not.
TEST(KeyRules, EachKeyActsOnTheListOnlyWhileTheListHasTheFocus) {
    struct Case {
        UINT message;
        WPARAM key;
        KeyRule onList, elsewhere;
    } cases[] = {
        {WM_KEYDOWN, VK_RETURN, KEY_OPEN_SETUP, KEY_PASS},
        {WM_KEYDOWN, VK_ESCAPE, KEY_QUIT_UNSAVED, KEY_QUIT_UNSAVED},
        {WM_KEYDOWN, VK_LEFT, KEY_SELECT_PREVIOUS, KEY_PASS},
        {WM_KEYDOWN, VK_RIGHT, KEY_SELECT_NEXT, KEY_PASS},
        {WM_KEYDOWN, VK_UP, KEY_PREVIOUS_CONTROL, KEY_PREVIOUS_CONTROL},
        {WM_KEYDOWN, VK_DOWN, KEY_NEXT_CONTROL, KEY_NEXT_CONTROL},
        {WM_KEYDOWN, 'A', KEY_PASS, KEY_PASS},
        {WM_KEYUP, VK_RETURN, KEY_PASS, KEY_PASS},
        {WM_KEYUP, VK_ESCAPE, KEY_DROP, KEY_DROP},
        {WM_KEYUP, VK_UP, KEY_DROP, KEY_DROP},
        {WM_KEYUP, VK_DOWN, KEY_DROP, KEY_DROP},
        {WM_KEYUP, VK_LEFT, KEY_DROP, KEY_PASS},
        {WM_KEYUP, VK_RIGHT, KEY_DROP, KEY_PASS},
        {WM_CHAR, VK_ESCAPE, KEY_PASS, KEY_PASS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("message " + std::to_string(c.message) + " key " + std::to_string(c.key));
        EXPECT_EQ(KeyRuleFor(c.message, c.key, true), c.onList);
        EXPECT_EQ(KeyRuleFor(c.message, c.key, false), c.elsewhere);
    }
}

}  // namespace
