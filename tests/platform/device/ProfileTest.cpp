/*
 * Checks how a device profile is read and refused: the shipped profiles load, and a bad line,
 * number, include or hand-set value fails with a message that tells where or what it is. Most
 * tests write small profile files into a test folder and pass them to Load; one parses text
 * directly. The last test carries the same checks through to Boot and looks at what a failed boot
 * leaves on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestDeviceFolder.h"
#include "device/Profile.h"
#include "sim/Device.h"

namespace {

namespace fs = std::filesystem;

std::string Folder() {
    std::string folder = TestDeviceFolder("profile");
    fs::create_directories(folder);
    return folder;
}

// Binary mode keeps each newline a single byte on every host. The stream is a temporary that
// closes at the end of its statement, so the file is complete when the path is returned. A second
// write under the same name replaces the first, which the loops below rely on.
std::string Write(const std::string& folder, const std::string& name, const std::string& text) {
    std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(Profile, EveryShippedProfileLoads) {
    for (const char* name : {"common", "minimal", "ppc-phone-wm5", "ppc-vga", "ppc-wm2003", "smartphone-2003",
                             "smartphone-wm5"}) {
        sim::Profile profile;
        std::string error;
        // The error text is printed on failure, so a shipped profile that breaks a rule of the
        // schema shows its own file and line here.
        EXPECT_TRUE(profile.Load(sim::Device::ProfilesFolder() + "/" + name + ".profile", &error)) << error;
    }
}

// A line that says what no device has is refused with its file and line,
// rather than read as a default or as a number that wrapped.
TEST(Profile, ALineOutsideTheSchemaIsRefusedWithItsFileAndLine) {
    struct Case {
        std::string text;  // the profile's second and later lines; its first is "[device]"
        int line;
        // Any part of the expected error, often without the section and key. Several cases sit
        // just past a limit: 0x100000000 is 4294967296, one above the largest 32-bit number, and
        // 2048G is twice the 1099511627776 bytes allowed.
        const char* message;
    } cases[] = {
        {"[screan]\nwidth = 240\n", 2, "unknown section [screan]"},
        {"[HKEY_LOCAL_MACHINE]\n", 2, "unknown section [hkey_local_machine]"},
        {"nmae = Phone\n", 2, "[device] has no key nmae"},
        {"[input]\nrepeat_delay_ms = -5\n", 3, "[input] repeat_delay_ms: -5 is a negative time"},
        {"[power]\n# three minutes\nidle_suspend_s = -180\n", 4, "-180 is a negative time"},
        {"[power]\nidle_suspend_s = 99999999999\n", 3, "99999999999 is out of range: 0 to 604800"},
        {"[screen]\nwidth = 100000\n", 3, "[screen] width: 100000 is out of range: 1 to 4096"},
        {"[screen]\ndpi = 99999999999999999999\n", 3, "out of range"},
        {"[screen]\ndpi = 96dpi\n", 3, "'96dpi' is no number"},
        {"[clock]\ntick_start = 0x100000000\n", 3, "out of range: 0 to 4294967295"},
        {"[clock]\nstart = 2008-13-01 08:30:00\n", 3, "[clock] start: '2008-13-01 08:30:00' is no moment"},
        {"[clock]\nbias_minutes = 100000\n", 3, "out of range: -1440 to 1440"},
        {"phone = yse\n", 2, "[device] phone: 'yse' is neither yes nor no"},
        {"platform = Pocket PC\n", 2, "'Pocket PC' is none of PocketPC,SmartPhone"},
        {"[sound]\ntype = On\n", 3, "'On' is none of on,file,vibrate,none (as written"},
        {"[bluetooth]\nmode = bright\n", 3, "'bright' is none of off,on,connectable,discoverable"},
        {"[display]\norientations = 0, 45\n", 3, "'45' is no angle"},
        {"[metrics]\ncxicon2 = 3\n", 3, "[metrics] has no key cxicon2"},
        {"[metrics]\n43 = -1\n", 3, "out of range: 0 to 4096"},
        {"[telephony]\nline01 = voice Line\n", 3, "[telephony] has no key line01"},
        {"[storage]\nstore_total = 99999999999999999G\n", 3, "is no size"},
        {"[storage]\nstore_total = 2048G\n", 3, "out of range: 1 to 1099511627776 bytes"},
        {"[storage]\ncard = SD, total=1G, size=2G\n", 3, "'size=2G' is none of total=, free=, present="},
        {"[storage]\ncard = SD, free=-1\n", 3, "free: '-1' is no size"},
        {"[programs]\nstartup = Windows\\shell32.exe\n", 3, "'Windows\\shell32.exe' is no device path"},
        {"[loader]\nmissing = coredll.dll\n", 3, "'coredll.dll' is no library.dll!Export"},
        {"[radios]\nadapters = WLAN1:D5\n", 3, "'WLAN1:D5' is no adapter"},
        {"[drivers]\nnames = WAVE1\n", 3, "'WAVE1' is no device name"},
        {"[clock]\nzone_name = " + std::string(32, 'z') + "\n", 3, "longer than 31 characters"},
    };
    std::string folder = Folder();
    for (const Case& c : cases) {
        // The leading section makes a case that starts with a bare key, such as "phone = yse", a
        // line of [device].
        std::string path = Write(folder, "bad.profile", std::string("[device]\n") + c.text);
        sim::Profile profile;
        std::string error;
        EXPECT_FALSE(profile.Load(path, &error)) << c.text;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the error begins with the path and line, for example "bad.profile:3: " after the
        // folder.
        EXPECT_EQ(error.rfind(path + ":" + std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(Profile, NumbersAreDecimalOrHexadecimalAndValuesCheckedAsTheReadersTakeThem) {
    sim::Profile profile;
    std::string error;
    // Besides the numbers, this text has to be accepted with an uppercase "On", empty entries
    // among the orientations, a lowercase size suffix, a card without any options and a second
    // card line. The key line0 is valid here, while line01 is refused in the test above.
    ASSERT_TRUE(profile.Parse("[screen]\ndpi = 0096\nwidth = 0x1E0\n[clock]\nbias_minutes = -060\n"
                              "[display]\npower_escapes = On\norientations = , 90,, 270\n"
                              "[storage]\nstore_total = 64m\ncard = SD Card, total=1G, present=no\n"
                              "card = CF Card\n[metrics]\n43 = 1\n[telephony]\nline0 = voice Line\n",
                              ".", &error))
        << error;
    EXPECT_EQ(profile.Int("screen", "dpi"), 96) << "a leading zero is no octal";
    // 0x1E0 is 256 + 224 = 480.
    EXPECT_EQ(profile.Int("screen", "width"), 480);
    EXPECT_EQ(profile.Int("clock", "bias_minutes"), -60);
    EXPECT_TRUE(profile.Bool("display", "power_escapes"));
}

// The error of an included file names that file and line, and the include.
TEST(Profile, AnIncludeIsCheckedAsItsOwnFile) {
    std::string folder = Folder();
    // Only the third line is wrong. Two cases below include this file, one to check the outer
    // position in the error and one to check the inner position.
    Write(folder, "base.profile", "[screen]\nwidth = 240\nheight = -320\n");
    Write(folder, "loop.profile", "include = loop.profile\n");
    // These two include each other, so the loop closes only at the second step, unlike
    // loop.profile, which names itself.
    Write(folder, "a.profile", "include = b.profile\n");
    Write(folder, "b.profile", "[device]\ninclude = a.profile\n");
    // A folder with a profile's name exists on disk but cannot be read as a file, which must give
    // a message of its own.
    fs::create_directories(folder + "/folder.profile");
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"include = base.profile\n", "/top.profile:1: in the include: "},
        {"\n[device]\ninclude = absent.profile\n", "/top.profile:3: in the include: cannot read the profile"},
        {"include = folder.profile\n", "folder.profile: it is a folder, not a file"},
        // An include of itself, at once or through another, ends instead of
        // recursing until the stack runs out.
        {"include = loop.profile\n", "loop.profile: the profile includes itself"},
        {"include = a.profile\n", "a.profile: the profile includes itself"},
    };
    for (const Case& c : cases) {
        std::string path = Write(folder, "top.profile", c.text);
        sim::Profile profile;
        std::string error;
        EXPECT_FALSE(profile.Load(path, &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    sim::Profile profile;
    std::string error;
    EXPECT_FALSE(profile.Load(Write(folder, "top.profile", "include = base.profile\n"), &error));
    EXPECT_NE(error.find("base.profile:3: [screen] height: -320 is out of range"), std::string::npos) << error;
}

// A bad profile fails the boot with its message and leaves the device folder
// as it was, also for a value a test sets by hand.
TEST(Profile, ABootWithABadProfileFailsAndLeavesTheFolder) {
    std::string folder = TestDeviceFolder("profile-boot");
    {
        // The inner scope ends this device before another one boots on the same folder. Its file
        // stays behind as the mark that the failed boots must not remove.
        sim::Device device;
        ASSERT_TRUE(device.Boot("minimal", folder));
        std::ofstream(device.HostPath(L"\\kept.txt")) << "kept";
    }
    std::string bad = Write(Folder(), "bad.profile", "include = " + sim::Device::ProfilesFolder() +
                                                         "/minimal.profile\n[input]\nrepeat_rate_ms = -1\n");
    sim::Device device;
    std::string error;
    EXPECT_FALSE(device.Boot(bad, folder, true, &error));
    EXPECT_NE(error.find("bad.profile:3: [input] repeat_rate_ms: -1 is a negative time"), std::string::npos) << error;

    sim::Profile set;
    ASSERT_TRUE(set.Load(sim::Device::ProfilesFolder() + "/minimal.profile", &error)) << error;
    // This value comes from no file, so the message expected from Boot is looked up by section and
    // key alone.
    set.Set("power", "idle_suspend_s", "-5");
    EXPECT_FALSE(device.Boot(set, folder, true, &error));
    EXPECT_NE(error.find("[power] idle_suspend_s: -5 is a negative time"), std::string::npos) << error;
    // The key without its "_s" is unknown. The real key gets a valid value again in the next line,
    // so that the unknown one is all that is left to refuse.
    set.Set("power", "idle_suspend", "5");
    set.Set("power", "idle_suspend_s", "5");
    EXPECT_FALSE(device.Boot(set, folder, true, &error));
    EXPECT_NE(error.find("[power] has no key idle_suspend"), std::string::npos) << error;
    // Checked after three refused boots. The device's root directory is the "root" folder below
    // the device folder.
    EXPECT_TRUE(fs::exists(folder + "/root/kept.txt"));
}

}  // namespace
