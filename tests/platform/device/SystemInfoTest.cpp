/*
 * Checks that the system's answers about platform, version, screen metrics and work area follow
 * the profile the device was booted with. A table of expected facts drives one parameterized test,
 * which asks its questions inside a device call and compares them with the row. The tests after it
 * cover buffers and structures of the wrong size, questions the device does not model, and metrics
 * derived from the dpi. The count of unmodelled questions is checked at the end of each test, so a
 * question that falls through shows up there.
 */
#include "TestDeviceFolder.h"
#include "DeviceFixture.h"

namespace {

struct ProfileFacts {
    const char* profile;
    const wchar_t* platformType;  // null: the question is refused
    DWORD major, minor, build;
    int width, height, caption, menu, icon, smallIcon, verticalScroll;
};

// The ppc-vga row is the ppc-phone-wm5 row with each size doubled, for example a caption of 52
// instead of 26 and a scroll bar of 26 instead of 13.
const ProfileFacts kProfiles[] = {
    {"ppc-phone-wm5", L"PocketPC", 5, 1, 1700, 240, 320, 26, 26, 32, 16, 13},
    {"ppc-wm2003", L"PocketPC", 4, 20, 1081, 240, 320, 26, 26, 32, 16, 13},
    {"ppc-vga", L"PocketPC", 5, 1, 1700, 480, 640, 52, 52, 64, 32, 26},
    {"smartphone-wm5", L"SmartPhone", 5, 1, 1700, 176, 220, 20, 20, 32, 16, 9},
    {"smartphone-2003", nullptr, 4, 21, 1088, 176, 220, 20, 20, 32, 16, 9},
};

// GoogleTest supplies the row, and DeviceFixture the device and the way to boot it.
class SystemInfoTest : public ::testing::TestWithParam<ProfileFacts>, public DeviceFixture {};

TEST_P(SystemInfoTest, AnswersFromTheProfile) {
    const ProfileFacts& facts = GetParam();
    BootProfile(facts.profile);
    device.Call([&] {
        WCHAR type[63] = {};
        // The size is passed in bytes, not in characters.
        BOOL answered = SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof type, type, 0);
        if (facts.platformType == nullptr) {
            EXPECT_FALSE(answered);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        } else {
            EXPECT_TRUE(answered);
            EXPECT_EQ(std::wstring(type), facts.platformType);
        }

        OSVERSIONINFOW version = {};
        // The caller has to fill in the size before the call. A wrong one is refused, as a later
        // test shows.
        version.dwOSVersionInfoSize = sizeof version;
        ASSERT_TRUE(GetVersionExW(&version));
        EXPECT_EQ(version.dwMajorVersion, facts.major);
        EXPECT_EQ(version.dwMinorVersion, facts.minor);
        EXPECT_EQ(version.dwBuildNumber, facts.build);
        EXPECT_EQ(version.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_CE));

        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), facts.width);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), facts.height);
        EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), facts.caption);
        EXPECT_EQ(GetSystemMetrics(SM_CYMENU), facts.menu);
        EXPECT_EQ(GetSystemMetrics(SM_CXICON), facts.icon);
        EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), facts.smallIcon);
        EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), facts.verticalScroll);

        RECT area = {};
        // The work area is the screen without the caption strip at the top and the menu strip at
        // the bottom: for 240 by 320 with 26 each it runs from 26 down to 294.
        ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
        EXPECT_EQ(area.left, 0);
        EXPECT_EQ(area.top, facts.caption);
        EXPECT_EQ(area.right, facts.width);
        EXPECT_EQ(area.bottom, facts.height - facts.menu);
    });
    EXPECT_EQ(device.Unmodelled(), 0);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SystemInfoTest, ::testing::ValuesIn(kProfiles),
                         [](const ::testing::TestParamInfo<ProfileFacts>& info) {
                             // GoogleTest allows only letters, digits and underscores in the name
                             // of a parameterized test, so "ppc-vga" becomes "ppc_vga".
                             std::string name = info.param.profile;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

struct SystemInfoErrors : ::testing::Test, DeviceFixture {};

TEST_F(SystemInfoErrors, BadCallsFailAsTheDeviceDoes) {
    BootProfile("ppc-phone-wm5");
    device.Call([&] {
        // Room for four characters, while "PocketPC" needs nine with its terminator. The buffer of
        // exactly nine below must be enough.
        WCHAR small[4] = {};
        EXPECT_FALSE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof small, small, 0));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        WCHAR exact[9] = {};  // "PocketPC" and its terminator
        EXPECT_TRUE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof exact, exact, 0));

        OSVERSIONINFOW version = {};
        // One byte short of the structure is already refused, and the zeroed version fields must
        // stay untouched.
        version.dwOSVersionInfoSize = sizeof version - 1;
        EXPECT_FALSE(GetVersionExW(&version));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(version.dwMajorVersion, 0u);
    });
    EXPECT_EQ(device.Unmodelled(), 0);
}

TEST_F(SystemInfoErrors, QuestionsTheDeviceDoesNotModelAreCountedAndAnswerNothing) {
    BootProfile("ppc-phone-wm5");
    device.Call([&] {
        EXPECT_EQ(GetSystemMetrics(43), 0);  // a metric without a name or a default here
        RECT area = {};
        EXPECT_FALSE(SystemParametersInfoW(0x1234, 0, &area, 0));
    });
    // One for the metric and one for the parameter query, although the first looks like an
    // ordinary answer of 0.
    EXPECT_EQ(device.Unmodelled(), 2);
    EXPECT_TRUE(Logged("unmodelled GetSystemMetrics index 43"));
}

TEST_F(SystemInfoErrors, MetricsTheProfileLeavesOutFollowTheDpi) {
    sim::Profile profile;
    // Only the caption and metric 43 are given. The others asked for below have to come from their
    // 96 dpi defaults, scaled by 192 / 96 = 2.
    ASSERT_TRUE(profile.Parse("[screen]\nwidth = 480\nheight = 640\ndpi = 192\n[metrics]\ncycaption = 40\n43 = 1\n",
                              ".", nullptr));
    std::string error;
    ASSERT_TRUE(device.Boot(profile, TestDeviceFolder("device-metrics-dpi"), true, &error)) << error;
    device.Call([&] {
        EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 40) << "the profile's value wins";
        EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 52) << "26 at 96 dpi, doubled";
        EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 32);
        // Derived from the other answers, 548 in all: it uses the profile's caption of 40 and the
        // scaled menu of 52, so it has to follow an override too.
        EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 640 - 40 - 52);
        EXPECT_EQ(GetSystemMetrics(43), 1) << "a metric given by number";
    });
    EXPECT_EQ(device.Unmodelled(), 0);
}

}  // namespace
