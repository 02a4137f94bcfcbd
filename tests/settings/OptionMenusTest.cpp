// The option sub-menus of the right soft key: their marks from the
// configuration, the commands that change it at once and move the marks,
// the greyed items of buttons the program does not take over, the volume
// menu of a device without a phone, and a language file with the most
// languages it may list.
#include "SettingsProgramFixture.h"

#include <fstream>
#include <sstream>

namespace {

struct OptionMenusTest : SettingsProgramFixture {
    // The items of one sub-menu of the right pop-up, opened by the keys.
    std::vector<std::string> SubMenu(const std::wstring& caption) {
        Choose(VK_TSOFT2, {caption}, false);
        Type(VK_RIGHT);
        std::vector<std::string> items = Level(1);
        Type(VK_ESCAPE);
        Type(VK_ESCAPE);
        return items;
    }
    // Every item of a sub-menu too long for the screen, as the highlight walks
    // it from the first to the last.
    std::vector<std::string> LongSubMenu(const std::wstring& caption, size_t count) {
        Choose(VK_TSOFT2, {caption}, false);
        Type(VK_RIGHT);
        std::vector<std::string> items;
        for (size_t i = 0; i < count; ++i) {
            for (const auto& item : Shown())
                if (item.level == 1 && item.highlighted) items.push_back(sim::Narrow(item.text) + (item.checked ? " *" : ""));
            Type(VK_DOWN, 20);
        }
        Type(VK_ESCAPE);
        Type(VK_ESCAPE);
        return items;
    }
    std::vector<std::string> RightPopUp() {
        SoftKey(VK_TSOFT2);
        std::vector<std::string> items = Level(0);
        Type(VK_ESCAPE);
        return items;
    }
    void SaveAndEnd() {
        Choose(VK_TSOFT1, {L"Save and quit"});
        ExpectEndedWith(0);
    }
    bool Saved(const std::string& line) { return Bytes(kConfigPath).find(line + "\r\n") != std::string::npos; }
};

TEST_F(OptionMenusTest, EachSubMenuShowsTheConfigurationWithItsMarks) {
    WriteConfig("ChargeSensor 0001\r\nCriticalCharge 000f\r\nOrientation 0005\r\nOptions 0011\r\nVOptions 0002\r\n"
                "Key 0076 A0007\r\n");
    StartProgram();
    EXPECT_EQ(RightPopUp(), (std::vector<std::string>{"Language", "Charge sensor", "Critical charge", "Volume keys",
                                                       "Screen rotation", "General", "Task manager exceptions...",
                                                       "Action menu contents..."}));
    EXPECT_EQ(SubMenu(L"Language"),
              (std::vector<std::string>{"English *", "Deutsch", "Français", "Español", "Русский"}));
    EXPECT_EQ(SubMenu(L"Charge sensor"),
              (std::vector<std::string>{"Standard", "Level flags only *", "Charging when full"}));
    EXPECT_EQ(SubMenu(L"Critical charge"),
              (std::vector<std::string>{"0 percent", "5 percent", "10 percent", "15 percent *", "20 percent"}));
    EXPECT_EQ(SubMenu(L"Volume keys"), (std::vector<std::string>{"Normal on Today screen", "Normal in phone program *",
                                                                  "Normal during calls"}))
        << "usable: volume down is taken over";
    EXPECT_EQ(SubMenu(L"Screen rotation"), (std::vector<std::string>{"0° (portrait) *", "90° (landscape)",
                                                                      "180° (upside down) *", "270° (landscape)"}));
    EXPECT_EQ(SubMenu(L"General"),
              (std::vector<std::string>{"Run hold action on release *", "End key hangs up calls ~", "Show notices",
                                        "Show clock on wake-up", "Quick switch in task manager *"}))
        << "the End key is left to the system";
    Type(VK_ESCAPE);
    ExpectEndedWith(0);
}

// Without a volume key taken over, the volume sub-menu is greyed: in the
// pop-up, and each of its items.
TEST_F(OptionMenusTest, WithoutAVolumeKeyTakenOverTheVolumeMenuIsGreyed) {
    WriteConfig("Key 0073 A0007\r\n");
    StartProgram();
    EXPECT_EQ(RightPopUp()[3], "Volume keys ~");
    EXPECT_EQ(SubMenu(L"General")[1], "End key hangs up calls *") << "usable: End is taken over";
    Type(VK_ESCAPE);
    ExpectEndedWith(0);
}

// Each command changes its field at once; the file holds the changes after the save.
TEST_F(OptionMenusTest, CommandsChangeTheirFieldsAtOnceAndTheSaveWritesThem) {
    WriteConfig("Options 0006\r\nOrientation 000b\r\nKey 0075 A0007\r\n");
    StartProgram();
    size_t from = device.journal.Size();
    device.AnswerMessageBox(IDOK);
    Choose(VK_TSOFT2, {L"Language", L"Deutsch"});
    EXPECT_TRUE(Logged("MorvikSettings.exe message-box owner=none caption=\"Language\" text=\"The service uses the new "
                       "language after saving. This program shows it from its next start.\" flags=0x00040000",
                       from));
    EXPECT_EQ(SubMenu(L"Language"),
              (std::vector<std::string>{"English", "Deutsch *", "Français", "Español", "Русский"}))
        << "the program's own texts stay English";
    Choose(VK_TSOFT2, {L"Charge sensor", L"Charging when full"});
    Choose(VK_TSOFT2, {L"Critical charge", L"20 percent"});
    Choose(VK_TSOFT2, {L"Volume keys", L"Normal during calls"});
    Choose(VK_TSOFT2, {L"Screen rotation", L"90° (landscape)"});
    Choose(VK_TSOFT2, {L"General", L"Show notices"});
    Choose(VK_TSOFT2, {L"General", L"Quick switch in task manager"});
    EXPECT_EQ(SubMenu(L"Charge sensor")[2], "Charging when full *");
    EXPECT_EQ(SubMenu(L"Critical charge")[4], "20 percent *");
    EXPECT_EQ(SubMenu(L"Volume keys")[2], "Normal during calls");
    EXPECT_EQ(SubMenu(L"Screen rotation")[1], "90° (landscape)");
    EXPECT_EQ(SubMenu(L"General"),
              (std::vector<std::string>{"Run hold action on release", "End key hangs up calls * ~", "Show notices",
                                        "Show clock on wake-up", "Quick switch in task manager *"}));
    SaveAndEnd();
    for (const char* line : {"Language 0407", "Options 0014", "Orientation 0009", "ChargeSensor 0002",
                             "CriticalCharge 0014", "VOptions 0000"})
        EXPECT_TRUE(Saved(line)) << line << " in\n" << Bytes(kConfigPath);
}

TEST_F(OptionMenusTest, ClearingTheLastOrientationGivesBackTheUsualThree) {
    WriteConfig("Orientation 0004\r\n");
    StartProgram();
    Choose(VK_TSOFT2, {L"Screen rotation", L"180° (upside down)"});
    EXPECT_EQ(SubMenu(L"Screen rotation"), (std::vector<std::string>{"0° (portrait) *", "90° (landscape) *",
                                                                      "180° (upside down)", "270° (landscape) *"}));
    SaveAndEnd();
    EXPECT_TRUE(Saved("Orientation 000b")) << Bytes(kConfigPath);
}

// A language file may list 31 languages: the menu offers each, and the 26th
// is a language like the others (its item does not export the summary).
TEST_F(OptionMenusTest, ALanguageFileWithThirtyOneLanguagesOffersEveryOne) {
    std::ifstream source(std::string(MORVIK_SOURCE_DIR) + "/resources/Morvik.lng.txt", std::ios::binary);
    std::stringstream text;
    text << source.rdbuf();
    std::wstring file = sim::Widen(text.str());
    std::wstring more;
    for (int i = 6; i <= 31; ++i) more += std::to_wstring(2000 + i) + L": \"Language " + std::to_wstring(i) + L"\"\n";
    // After the five languages of section 0.
    size_t last = file.find(L"1049: \"\u0420\u0443\u0441\u0441\u043A\u0438\u0439\"\n");
    ASSERT_NE(last, std::wstring::npos);
    file.insert(file.find(L'\n', last) + 1, more);
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    sim::storage::AppendUtf16(bytes, file);
    ASSERT_TRUE(sim::storage::WriteWholeFile(device, std::wstring(kFolder) + L"Morvik.lng",
                                             std::string(bytes.begin(), bytes.end())));

    StartProgram();
    std::vector<std::string> offered = LongSubMenu(L"Language", 31);
    ASSERT_EQ(offered.size(), 31u);
    EXPECT_EQ(offered[0], "English *");
    EXPECT_EQ(offered[5], "Language 6");
    EXPECT_EQ(offered[30], "Language 31");
    size_t from = device.journal.Size();
    device.AnswerMessageBox(IDOK);
    Choose(VK_TSOFT2, {L"Language", L"Language 26"});
    std::vector<std::string> boxes = MessageBoxes(from);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("caption=\"Language\""), std::string::npos) << boxes[0];
    std::string summary;
    EXPECT_FALSE(sim::storage::ReadWholeFile(device, L"\\My Documents\\Morvik Settings Summary.txt", &summary));
    EXPECT_EQ(LongSubMenu(L"Language", 31)[25], "Language 26 *");
    SaveAndEnd();
    EXPECT_TRUE(Saved("Language 07ea")) << Bytes(kConfigPath);
}

struct NoPhoneOptionMenusTest : OptionMenusTest {
    std::string ProfileName() const override { return "ppc-wm2003"; }
};

// Without a phone there is no call and no phone program: the volume menu
// holds the one item of the Today screen.
TEST_F(NoPhoneOptionMenusTest, TheVolumeMenuHoldsOneItem) {
    WriteConfig("Key 0075 A0007\r\n");
    StartProgram();
    EXPECT_EQ(SubMenu(L"Volume keys"), (std::vector<std::string>{"Normal on Today screen"}));
    Type(VK_ESCAPE);
    ExpectEndedWith(0);
}

}  // namespace
