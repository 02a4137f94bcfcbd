// The button list as the program builds it at start-up: the device's
// registered application buttons and its fixed buttons, then the configured
// keys, each with its name, icon and mode; and the image list of its icons.
#include "SettingsFixture.h"

#include "config/ShellButtons.h"
#include "settings/ButtonImages.h"

namespace {

// Checks the list of buttons that exists inside WithLists, both its entries and the pictures in
// its image list. A test first prepares its input, which is the device profile, the registered
// buttons or the configuration file, and only then enters WithLists, because the list is built
// from that input. An entry is spread over parallel arrays, with the key code and slots in
// SettingsConfig and the name, icon and mode in ButtonList, all under one index. Entries flattens
// them to text so that one comparison covers content and order, while ImageShows compares pictures
// pixel by pixel.
std::string Hex4(unsigned code) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", code);
    return digits;
}

// Every entry as "code name icon mode".
std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    for (int i = 0; i < ButtonCount(); ++i) {
        // The same index reads both structures, so an entry stored out of step between them shows
        // up as a wrong line.
        entries.push_back(Hex4(SettingsConfig()->keys[i].keyCode) + " " + sim::Narrow(ButtonList()->names[i]) + " " +
                          std::to_string(ButtonList()->icons[i]) + " " + std::to_string(ButtonList()->modes[i]));
    }
    return entries;
}

// Whether image `index` of the list shows the same pixels as the icon drawn at the list's size.
::testing::AssertionResult ImageShows(int index, HICON icon) {
    int size = ButtonImageSizePx();
    HDC screen = GetDC(nullptr);
    HDC dcs[2] = {CreateCompatibleDC(screen), CreateCompatibleDC(screen)};
    // Made compatible with the screen and not with the new memory contexts, whose initial bitmap
    // is monochrome and would yield bitmaps without colour.
    HBITMAP bitmaps[2] = {CreateCompatibleBitmap(screen, size, size), CreateCompatibleBitmap(screen, size, size)};
    HGDIOBJ previous[2];
    RECT all = {0, 0, size, size};
    for (int i = 0; i < 2; ++i) {
        previous[i] = SelectObject(dcs[i], bitmaps[i]);
        // Both start from the same white, because the transparent parts of an icon leave the
        // background as it was.
        FillRect(dcs[i], &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ImageList_Draw(ButtonImages(), index, dcs[0], 0, 0, ILD_NORMAL);
    DrawIconEx(dcs[1], 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    int differing = 0, inked = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            COLORREF a = GetPixel(dcs[0], x, y);
            if (a != GetPixel(dcs[1], x, y)) ++differing;
            // Counts pixels that differ from the reference's corner. If the reference stayed
            // blank, this count would equal the differing one, so two empty pictures, or an icon
            // that failed to load, can never pass.
            if (a != GetPixel(dcs[1], 0, 0)) ++inked;
        }
    for (int i = 0; i < 2; ++i) {
        // A bitmap cannot be deleted while it is selected into a context, so the former one goes
        // back first.
        SelectObject(dcs[i], previous[i]);
        DeleteObject(bitmaps[i]);
        DeleteDC(dcs[i]);
    }
    ReleaseDC(nullptr, screen);
    if (differing == 0 && inked > 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, " << inked << " drawn";
}

struct ProfileCase {
    const char* profile;
    int imageSizePx;
    std::vector<std::string> entries;
};

const std::vector<std::string> kRegistered = {"40C1 Calendar 0 0", "40C2 Contacts 0 0", "40C3 Notes 0 0"};
// The order within these lists matters, since the comparison of the entries goes by position.
const std::vector<std::string> kAlways = {"4075 Win+F6 6 0", "405B Windows key 5 0", "000D Action (Enter) 7 0",
                                          "0075 Volume up 1 0", "0076 Volume down 2 0"};
const std::vector<std::string> kPhone = {"0072 Talk 3 0", "0073 End 4 0"};
const std::vector<std::string> kSoftKeys = {"0070 Left soft key 0 0", "0071 Right soft key 0 0"};
const std::vector<std::string> kArrows = {"0026 Up arrow 0 0", "0028 Down arrow 0 0", "0025 Left arrow 0 0",
                                          "0027 Right arrow 0 0"};

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct ButtonListByProfile : SettingsFixture, ::testing::WithParamInterface<ProfileCase> {
    std::string ProfileName() const override { return GetParam().profile; }
};

TEST_P(ButtonListByProfile, ListsTheRegisteredButtonsThenTheFixedOnesTheDeviceHas) {
    WithLists([&] {
        EXPECT_EQ(Entries(), GetParam().entries);
        int width = 0, height = 0;
        ASSERT_TRUE(ImageList_GetIconSize(ButtonImages(), &width, &height));
        EXPECT_EQ(width, GetParam().imageSizePx);
        EXPECT_EQ(height, GetParam().imageSizePx);
        // None of these profiles' registered buttons adds a picture; they all show image 0.
        EXPECT_EQ(ImageList_GetImageCount(ButtonImages()), OWN_BUTTON_ICONS);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ButtonListByProfile,
    ::testing::Values(ProfileCase{"ppc-phone-wm5", 16, Joined({kRegistered, kAlways, kPhone, kSoftKeys, kArrows})},
                      ProfileCase{"ppc-vga", 32, Joined({kRegistered, kAlways, kPhone, kSoftKeys, kArrows})},
                      // No phone, and before Windows Mobile 5 a Pocket PC has no soft keys.
                      ProfileCase{"ppc-wm2003", 16, Joined({kRegistered, kAlways, kArrows})},
                      ProfileCase{"smartphone-wm5", 16, Joined({kRegistered, kAlways, kPhone, kSoftKeys, kArrows})}),
    [](const ::testing::TestParamInfo<ProfileCase>& info) { return ProfileCaseName(info.param.profile); });

struct ButtonListTest : SettingsFixture {};

TEST_F(ButtonListTest, ConfiguredKeysTakeTheirEntriesWithTheirSlotsAndAMode) {
    // The order of the keys in the file does not decide the place of a known button: 40C2 comes
    // last here and still keeps index 1 in the list.
    WriteConfig(
        "Exec 0001 \"\\Windows\\calc.exe\" -x\r\n"
        "Key 0073 A0007\r\n"       // End: a fixed entry
        "Key 1234 K000D\r\n"       // no entry of its own: added at the end
        "Key 0075\r\n"             // four empty slots
        "Key 40C2 a0000 E0001\r\n");  // the registered Contacts button, starting a program on a double press
    WithLists([] {
        std::vector<std::string> entries = Entries();
        // Sixteen entries come from the device, and only 1234 is new.
        ASSERT_EQ(entries.size(), 17u);
        // The last number is the mode: 2 for a key with an action in a slot, 1 for a key
        // configured with empty slots, 0 for a key the file does not mention.
        EXPECT_EQ(entries[1], "40C2 Contacts 0 2");
        EXPECT_EQ(entries[6], "0075 Volume up 1 1");
        EXPECT_EQ(entries[7], "0076 Volume down 2 0");
        EXPECT_EQ(entries[9], "0073 End 4 2");
        EXPECT_EQ(entries[16], "1234 Button 1234 0 2");
        // Slot 1 holds the second value of the line, E0001, whose number leads to the path and
        // arguments of the Exec line.
        const ActionSlot& program = SettingsConfig()->keys[1].slots[1];
        EXPECT_EQ(program.kind, Program);
        EXPECT_STREQ(program.programPath, L"\\Windows\\calc.exe");
        EXPECT_STREQ(program.programArgs, L"-x");
        EXPECT_EQ(SettingsConfig()->keys[16].slots[0].kind, Keystroke);
        EXPECT_EQ(SettingsConfig()->keys[16].slots[0].code, 0x000D);
        // Runs over the whole capacity, so the unused places behind the last entry must agree too.
        for (int i = 0; i < MAX_KEYS; ++i) EXPECT_EQ(ButtonList()->modesAtLoad[i], ButtonList()->modes[i]) << i;
    });
}

TEST_F(ButtonListTest, TheDevicesButtonsShowTheirRegisteredIconAndTheProgramsOwnIconsComeFirst) {
    // The Calendar program's own icon, and a file that does not exist.
    RegisterButton(0x40C5, L"Camera", L"\\Windows\\calendar.exe, -1");
    // The icon cannot be loaded, yet the button must stay in the list, with image 0.
    RegisterButton(0x40C6, L"Voice", L"\\Windows\\missing.dll, -3");
    // The program's own registration is no button of the device.
    SetNumber(ButtonKey(0x40C7), L"MorvikFlags", 0);
    WithLists([] {
        std::vector<std::string> entries = Entries();
        ASSERT_GE(entries.size(), 5u);
        // The own pictures used by the fixed entries go up to 7, and the calendar's icon follows
        // them as 8.
        EXPECT_EQ(entries[3], "40C5 Camera 8 0");
        EXPECT_EQ(entries[4], "40C6 Voice 0 0");
        EXPECT_EQ(FindButton(0x40C7), -1);
        EXPECT_EQ(ImageList_GetImageCount(ButtonImages()), OWN_BUTTON_ICONS + 1);
        int size = ButtonImageSizePx();
        for (int i = 0; i < OWN_BUTTON_ICONS; ++i) {
            // Resource 10000 + i must be image i, because the entries refer to the pictures by
            // fixed numbers. The icon is loaded at the list's size, so no scaling blurs the
            // comparison.
            HICON own = static_cast<HICON>(
                LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCE(10000 + i), IMAGE_ICON, size, size, 0));
            EXPECT_TRUE(ImageShows(i, own)) << "image " << i;
            DestroyIcon(own);
        }
        // Opened as data only, which is enough to read the icon. The registered -1 means the
        // resource with the identifier 1, not a position.
        HMODULE calendar = LoadLibraryExW(L"\\Windows\\calendar.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE);
        HICON icon = static_cast<HICON>(LoadImageW(calendar, MAKEINTRESOURCE(1), IMAGE_ICON, size, size, 0));
        EXPECT_TRUE(ImageShows(8, icon));
        DestroyIcon(icon);
        FreeLibrary(calendar);
    });
}

TEST_F(ButtonListTest, AFullListStillTakesEveryConfiguredKey) {
    // End and thirty keys of no fixed entry: 31 in all, beside the 16 entries the device brings.
    std::string config = "Key 0073 A0007\r\n";
    for (int i = 0; i < 30; ++i) config += "Key " + Hex4(0x1000 + i) + " A0003\r\n";
    WriteConfig(config);
    WithLists([] {
        // The device's 16 entries and 30 new codes would make 46. Every configured key must be
        // found below, so an entry that has to give way is one the file does not mention.
        ASSERT_EQ(ButtonCount(), MAX_KEYS);
        int end = FindButton(0x0073);
        ASSERT_GE(end, 0);
        // End is configured and also a fixed button, so it must keep its proper name and icon and
        // not become a plain numbered button.
        EXPECT_STREQ(ButtonList()->names[end], L"End");
        EXPECT_EQ(ButtonList()->icons[end], 4);
        for (int i = 0; i < 30; ++i) {
            int index = FindButton(static_cast<WORD>(0x1000 + i));
            ASSERT_GE(index, 0) << Hex4(0x1000 + i) << " was dropped";
            EXPECT_EQ(ButtonList()->modes[index], ModeActions);
            EXPECT_EQ(SettingsConfig()->keys[index].slots[0].code, 3);
        }
        // The configured keys keep their order from the file.
        EXPECT_LT(FindButton(0x1000), FindButton(0x101D));
        EXPECT_EQ(AddButton(0x2222, L"One more", 0), -1);
        // A full list refuses even a code it already holds and leaves the name alone, whereas a
        // list with room renames the entry.
        EXPECT_EQ(AddButton(0x0073, L"Renamed", 0), -1);
        EXPECT_EQ(ButtonCount(), MAX_KEYS);
        EXPECT_STREQ(ButtonList()->names[end], L"End");
    });
}

TEST_F(ButtonListTest, AddingAKnownCodeRenamesItsEntryAndNamesAreCutBeforeAWholeCharacter) {
    WithLists([] {
        int count = ButtonCount();
        // The code is already listed, so its index is the same whichever of the two calls runs
        // first.
        EXPECT_EQ(AddButton(0x0075, L"Louder", 3), FindButton(0x0075));
        EXPECT_STREQ(ButtonList()->names[FindButton(0x0075)], L"Louder");
        EXPECT_EQ(ButtonList()->icons[FindButton(0x0075)], 3);
        EXPECT_EQ(ButtonCount(), count);

        std::wstring name(61, L'a');
        name += L"\xD83D\xDCF7";  // a character of two units across the 62nd and 63rd
        int added = AddButton(0x2345, name.c_str(), 0);
        // A new code goes to the end, so its index is the former count.
        ASSERT_EQ(added, count);
        // A name holds 62 units. Cutting there would keep half of the pair, so the cut moves back
        // to 61.
        EXPECT_EQ(std::wstring(ButtonList()->names[added]), std::wstring(61, L'a'));
        EXPECT_EQ(SettingsConfig()->keys[added].slots[3].kind, BuiltIn);
        EXPECT_EQ(ButtonList()->modes[added], ModeSystem);
        std::wstring longName(100, L'b');
        AddButton(0x2346, longName.c_str(), 0);
        // With no pair at the limit, all 62 units are used.
        EXPECT_EQ(std::wstring(ButtonList()->names[FindButton(0x2346)]), std::wstring(62, L'b'));
    });
}

}  // namespace
