// The action catalogue: what the pickers offer on each kind of device, in
// their order, the application buttons by the state of their registration,
// the camera probe and the lookup of a slot's entry.
#include "SettingsFixture.h"

#include "config/ShellButtons.h"

namespace {

// The entries as "A<number>" (built-in), "E0" (a program) or "K<key code>", in order.
std::string Catalogue() {
    std::string text;
    const ActionCatalogueState* catalogue = ActionCatalogue();
    for (int i = 0; i < catalogue->count; ++i) {
        const CatalogueEntry& entry = catalogue->entries[i];
        char item[16];
        const char* letter = entry.kind == BuiltIn ? "A" : entry.kind == Program ? "E" : "K";
        if (entry.kind == Keystroke && entry.code > 0xFF) std::snprintf(item, sizeof item, "K%04X", entry.code);
        else std::snprintf(item, sizeof item, "%s%d", letter, entry.code);
        text += (text.empty() ? "" : " ") + std::string(item);
    }
    return text;
}

const std::string kKeys = "A0 E0 K13 K27 K38 K40 K37 K39 K33 K34";
const std::string kEditing = "A14 A15 A16 A17";
const std::string kAlways = "A1 A2 A3 A4 A30 A5 A6 A13 A7 A27 A18 A22 A25 A10 A21 A31";
const std::string kData = "A28 A23 A29 A24";
const std::string kPower = "A19 A20";
const std::string kAllAppButtons =
    "K40C1 K40C2 K40C3 K40C4 K40C5 K40C6 K40C7 K40C8 K40C9 K40CA K40CB K40CC K40CD K40CE K40CF";

struct CatalogueCase {
    const char* profile;
    std::string expected;
};

struct CatalogueByProfile : SettingsFixture, ::testing::WithParamInterface<CatalogueCase> {
    std::string ProfileName() const override { return GetParam().profile; }
};

TEST_P(CatalogueByProfile, OffersWhatTheDeviceCanRunInThePickersOrder) {
    WithLists([] { EXPECT_EQ(Catalogue(), GetParam().expected); });
}

INSTANTIATE_TEST_SUITE_P(
    Devices, CatalogueByProfile,
    ::testing::Values(
        // Windows Mobile 5 phone with Bluetooth, a wireless adapter and a camera.
        CatalogueCase{"ppc-phone-wm5", kKeys + " A8 A9 A32 A33 " + kEditing + " " + kAlways +
                                           " A11 A26 A37 A12 A35 A36 " + kData + " A34 " + kPower + " " +
                                           kAllAppButtons},
        // Windows Mobile 2003 without phone or wireless adapter: no soft keys, no sound profile, no F22.
        CatalogueCase{"ppc-wm2003", kKeys + " " + kEditing + " " + kAlways + " A11 A36 " + kData + " " + kPower +
                                        " " + kAllAppButtons},
        // A Smartphone offers only the application buttons the device registered.
        CatalogueCase{"smartphone-wm5", kKeys + " A8 A9 A32 A33 " + kEditing + " " + kAlways +
                                            " A11 A37 A12 A35 A36 " + kData + " A34 " + kPower +
                                            " K40C1 K40C2 K40C3"}),
    [](const ::testing::TestParamInfo<CatalogueCase>& info) { return ProfileCaseName(info.param.profile); });

struct ActionCatalogueTest : SettingsFixture {};

TEST_F(ActionCatalogueTest, EntriesHaveTheirTitlesAndTheAppButtonsTheirRegisteredNames) {
    RegisterButton(0x40C5, L"Camera");                   // the device's own
    SetNumber(ButtonKey(0x40C6), L"MorvikFlags", 0);     // this program's own, named by the person
    SetText(ButtonKey(0x40C6), L"Name", L"Recorder");
    WithLists([] {
        struct Expected {
            int kind;
            WORD code;
            const wchar_t* title;
            const wchar_t* buttonName;
            int fixedName;
        } expected[] = {
            {BuiltIn, 0, L"No action", L"", 1},
            {Program, 0, L"Run program", L"", 1},
            {BuiltIn, 7, L"Task manager", L"", 1},
            {Keystroke, 0x40C1, L"Calendar", L"Calendar", 1},
            {Keystroke, 0x40C4, L"App button 4", L"App button 4", 0},
            {Keystroke, 0x40C5, L"Camera", L"Camera", 1},
            {Keystroke, 0x40C6, L"App button 6", L"Recorder", 0},
        };
        for (const Expected& e : expected) {
            ActionSlot slot = {static_cast<ActionKind>(e.kind), e.code, nullptr, nullptr};
            int index = FindCatalogueEntry(&slot);
            ASSERT_GE(index, 0) << e.code;
            const CatalogueEntry& entry = ActionCatalogue()->entries[index];
            EXPECT_STREQ(entry.title, e.title) << e.code;
            EXPECT_STREQ(entry.buttonName, e.buttonName) << e.code;
            EXPECT_EQ(entry.fixedName, e.fixedName) << e.code;
            EXPECT_EQ(entry.cleanup, 0) << e.code;
        }
    });
}

TEST_F(ActionCatalogueTest, ASlotFindsTheFirstEntryOfItsKindAndCode) {
    WithLists([] {
        const ActionCatalogueState* catalogue = ActionCatalogue();
        struct Case {
            int kind;
            WORD code;
            int kindFound;  // 0: no entry
            WORD codeFound;
        } cases[] = {
            {Program, 17, Program, 0},  // every program slot maps to the one program entry
            {BuiltIn, 0, BuiltIn, 0},   {BuiltIn, 36, BuiltIn, 36},     {Keystroke, 13, Keystroke, 13},
            {Keystroke, 0x40CF, Keystroke, 0x40CF},                     {Keystroke, 0x1234, 0, 0},
            {BuiltIn, 38, 0, 0},        {Inert, 7, 0, 0},  // an inert slot is never offered
        };
        for (const Case& c : cases) {
            ActionSlot slot = {static_cast<ActionKind>(c.kind), c.code, nullptr, nullptr};
            int index = FindCatalogueEntry(&slot);
            if (c.kindFound == 0) {
                EXPECT_EQ(index, -1) << c.kind << "/" << c.code;
                continue;
            }
            ASSERT_GE(index, 0) << c.kind << "/" << c.code;
            EXPECT_EQ(catalogue->entries[index].kind, c.kindFound);
            EXPECT_EQ(catalogue->entries[index].code, c.codeFound);
            for (int before = 0; before < index; ++before)
                EXPECT_FALSE(catalogue->entries[before].kind == c.kindFound &&
                             catalogue->entries[before].code == c.codeFound)
                    << "an earlier entry is the first";
        }
    });
}

// The camera toggle is offered when the camera's driver takes its setting.
TEST_F(ActionCatalogueTest, TheCameraProbeSendsTheSettingControlWithZero) {
    size_t mark = device.journal.Size();
    WithLists([] {
        ActionSlot camera = {BuiltIn, 36, nullptr, nullptr};
        EXPECT_GE(FindCatalogueEntry(&camera), 0);
    });
    EXPECT_TRUE(Logged("MorvikSettings.exe camera-setting value=0", mark)) << device.journal.Text();
}

struct NoCameraTest : SettingsFixture {
    void AdjustProfile(sim::Profile& profile) override { profile.Set("drivers", "names", "WAV1:"); }
};

TEST_F(NoCameraTest, WithoutTheCamerasDriverTheToggleIsNotOffered) {
    WithLists([] {
        ActionSlot camera = {BuiltIn, 36, nullptr, nullptr};
        EXPECT_EQ(FindCatalogueEntry(&camera), -1);
        EXPECT_EQ(ActionCatalogue()->count, 61);
    });
}

}  // namespace
