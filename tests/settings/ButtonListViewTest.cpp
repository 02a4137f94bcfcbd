// The main dialog's list of buttons and its description: a row per button
// with its name, the description of the selected one, the keys that move
// through the list and between the two controls, and the taps that open a
// button's setup.
#include "SettingsProgramFixture.h"

#include "settings/ButtonDescription.h"

namespace {

// End with a built-in action and a program, volume up disabled, application
// button 1 with a keystroke of application button 5.
const char kConfig[] = "Options 0006\r\nExec 0001 \\Windows\\calc.exe -x\r\n"
                       "Key 0073 A0007 a0000 a0000 E0001\r\nKey 0075\r\nKey 40C1 K40C5\r\n";

struct ButtonListViewTest : SettingsProgramFixture {
    void SetUp() override {
        SettingsProgramFixture::SetUp();
        WriteConfig(kConfig);
    }
    HWND List() {
        HWND dialog = MainDialog(), list = nullptr;
        device.Call([&] { list = GetDlgItem(dialog, 2001); }, L"probe.exe");
        return list;
    }
    int Selected() {
        HWND list = List();
        int selected = -2;
        device.Call([&] { selected = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, -1, LVNI_SELECTED)); },
                    L"probe.exe");
        return selected;
    }
    int Count() {
        HWND list = List();
        int count = -1;
        device.Call([&] { count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }, L"probe.exe");
        return count;
    }
    // What the description shows for each entry, as the program's own code describes it.
    std::vector<std::wstring> Descriptions() {
        std::vector<std::wstring> texts;
        WithLists([&] {
            for (int i = 0; i < ButtonCount(); ++i) {
                WCHAR text[DESCRIPTION_CHARS];
                DescribeButton(i, text);
                texts.push_back(text);
            }
        });
        return texts;
    }
};

TEST_F(ButtonListViewTest, LeftAndRightMoveTheSelectionWithinTheListAndTheDescriptionFollows) {
    std::vector<std::wstring> descriptions = Descriptions();
    StartProgram();
    ASSERT_EQ(Count(), static_cast<int>(descriptions.size()));
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(ControlText(1028), descriptions[0]);
    Type(VK_LEFT);
    EXPECT_EQ(Selected(), 0) << "Left on the first entry keeps it";
    for (size_t i = 1; i < descriptions.size(); ++i) {
        Type(VK_RIGHT);
        EXPECT_EQ(Selected(), static_cast<int>(i));
        EXPECT_EQ(ControlText(1028), descriptions[i]) << "entry " << i;
    }
    Type(VK_RIGHT);
    EXPECT_EQ(Selected(), static_cast<int>(descriptions.size()) - 1) << "Right on the last entry keeps it";
    Type(VK_LEFT);
    EXPECT_EQ(Selected(), static_cast<int>(descriptions.size()) - 2);
    Type(VK_ESCAPE);
    ExpectEndedWith(0);
}

// Up and Down move between the list and the description button; on the
// button Left, Right and Enter are the button's, and the list stays.
TEST_F(ButtonListViewTest, OnTheDescriptionButtonTheKeysAreTheButtonsAndATapOpensTheSetup) {
    StartProgram();
    Type(VK_RIGHT);
    ASSERT_EQ(Selected(), 1);
    Type(VK_DOWN);
    size_t from = device.journal.Size();
    for (BYTE key : {VK_LEFT, VK_RIGHT, VK_RETURN}) Type(key);
    EXPECT_EQ(Selected(), 1) << "the keys went to the button, not to the list";
    EXPECT_TRUE(MessageBoxes(from).empty()) << "Enter on the button opens nothing";
    Type(VK_UP);
    Type(VK_RIGHT);
    EXPECT_EQ(Selected(), 2) << "Up went back to the list";
    Type(VK_UP);
    Type(VK_RIGHT);
    EXPECT_EQ(Selected(), 2) << "and again to the button: the two controls take turns";
    Type(VK_DOWN);
    // Enter on the list, and a tap on the description, open the selected button's setup.
    device.AnswerMessageBox(IDOK);
    Type(VK_RETURN, 100);
    device.AnswerMessageBox(IDOK);
    HWND dialog = MainDialog();
    RECT button{};
    device.Call([&] { GetWindowRect(GetDlgItem(dialog, 1028), &button); }, L"probe.exe");
    device.Tap((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    device.RunFor(100);
    std::vector<std::string> boxes = MessageBoxes(from);
    ASSERT_EQ(boxes.size(), 2u);
    for (const std::string& box : boxes)
        EXPECT_NE(box.find("text=\"This part of the settings is not available yet.\""), std::string::npos) << box;
    Type(VK_ESCAPE);
    ExpectEndedWith(0);
}

// A tap and hold on a row (here the first, at the top of the list) opens that button's setup.
TEST_F(ButtonListViewTest, ATapAndHoldOnARowOpensItsSetup) {
    StartProgram();
    Type(VK_RIGHT);
    HWND list = List();
    RECT frame{};
    device.Call([&] { GetWindowRect(list, &frame); }, L"probe.exe");
    size_t from = device.journal.Size();
    device.AnswerMessageBox(IDOK);
    device.PenDown(frame.left + 30, frame.top + 6);
    device.RunFor(1500);
    device.PenUp(frame.left + 30, frame.top + 6);
    device.RunFor(100);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(MessageBoxes(from).size(), 1u);
    Type(VK_ESCAPE);
    ExpectEndedWith(0);
}

// An option that a description mentions changes it at once: End's first
// line says that it hangs up calls.
TEST_F(ButtonListViewTest, AnOptionTheDescriptionMentionsChangesItAtOnce) {
    StartProgram();
    int end = -1;
    std::vector<std::wstring> descriptions = Descriptions();
    for (size_t i = 0; i < descriptions.size(); ++i)
        if (descriptions[i].rfind(L"Hangs up calls first\n", 0) == 0) end = static_cast<int>(i);
    ASSERT_GE(end, 0);
    while (Selected() < end) Type(VK_RIGHT);
    std::wstring before = ControlText(1028);
    Choose(VK_TSOFT2, {L"General", L"End key hangs up calls"});
    std::wstring after = ControlText(1028);
    EXPECT_NE(before, after);
    EXPECT_NE(before.find(L'\n'), std::wstring::npos);
    EXPECT_EQ(before.substr(before.find(L'\n') + 1), after) << "only the first line went";
    Type(VK_ESCAPE);
    ExpectEndedWith(0);
}

}  // namespace
