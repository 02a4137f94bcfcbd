// The built-in actions, run by the service on the device when their number is
// posted to its window.
#include "service/actions/ActionsFixture.h"

#include <algorithm>

#include "service/actions/BuiltInActions.h"
#include "service/actions/ControlMessageSpy.h"

namespace {

const char kTaskWindowShown[] = "Morvik.exe window-shown class=\"MorvikTaskManWindow\"";
const char kTaskWindowDestroyed[] = "Morvik.exe window-destroyed class=\"MorvikTaskManWindow\"";
const char kNoticeClass[] = "clsid={85EE47B2-57D7-EEFE-8E7A-36480443D062}";

struct DispatchCase {
    WORD code;
    // Journal fragments in order; empty: the service and the programs it talks to write nothing.
    std::vector<std::string> pocketPc;
    std::vector<std::string> smartphone;  // empty and sameOnBoth: as on a Pocket PC
    bool sameOnBoth;
    // The control message the action posts to the service's own window, or 0.
    UINT posts = 0;
};

std::vector<std::string> Notice(int id, const std::string& html) {
    return {"notification-add id=" + std::to_string(id) + " priority=0x000001B1 duration=3 flags=0x00000020 " +
                kNoticeClass + " title=\"Morvik\" html=\"" + html + "\" icon=yes",
            std::string("notification-remove ") + kNoticeClass + " id=" + std::to_string(id) + " found=yes"};
}
std::vector<std::string> ShellHotKey(int id, const std::string& lParamDown, const std::string& lParamUp) {
    return {"shell-hotkey id=" + std::to_string(id) + " lParam=" + lParamDown,
            "shell-hotkey id=" + std::to_string(id) + " lParam=" + lParamUp};
}
std::vector<std::string> Keystroke(const std::vector<std::string>& keys) {
    std::vector<std::string> lines;
    for (const std::string& key : keys) lines.push_back("Morvik.exe key-inject vk=" + key);
    return lines;
}

// With the desktop in front and nothing connected. The restart of 19
// is refused (see the test), so its notice comes and goes. 7, 18, 22, 25 and
// 27 post the message of their tool window to the service's own window, which
// opens the window from its message loop; the uptime window of 22 is not part
// of the service yet, so its post is all that happens.
const DispatchCase kDispatch[] = {
    {0, {}, {}, true},
    {1, ShellHotKey(2, "0x00750000", "0x00751000"), ShellHotKey(3, "0x00750000", "0x00751000"), false},
    {2, ShellHotKey(3, "0x00760000", "0x00761000"), ShellHotKey(4, "0x00760000", "0x00761000"), false},
    {3, {}, {}, true},
    {4, {}, {}, true},
    {5,
     ShellHotKey(4, "0x00750008", "0x00751008"),
     {"shell-key to=taskbar vk=VK_LWIN down", "shell-key to=taskbar vk=VK_TVOLUMEUP down",
      "shell-key to=taskbar vk=VK_TVOLUMEUP up", "shell-key to=taskbar vk=VK_LWIN up"},
     false},
    {6, Keystroke({"0x5B down", "0x5B up"}), {}, true},
    // The task manager opens, asking each application window for its icon, and goes on its timeout.
    {7, {kTaskWindowShown, kTaskWindowDestroyed},
     {"Morvik.exe send to=Tray title=\"Tray\" msg=0x007F wParam=0x1", kTaskWindowShown, kTaskWindowDestroyed}, false,
     WM_BTN_TASK_MANAGER},
    {8, ShellHotKey(112, "0x00700000", "0x00701000"), ShellHotKey(0, "0x00700000", "0x00701000"), false},
    {9, ShellHotKey(113, "0x00710000", "0x00711000"), ShellHotKey(1, "0x00710000", "0x00711000"), false},
    {10, {"Morvik.exe display-power state=off value=4"}, {}, true},
    {11, Notice(12, "Bluetooth on"), {}, true},
    // The profiles start with sound on.
    {12, {Notice(11, "Vibrate")[0], "Morvik.exe sound-set event=0 type=vibrate", Notice(11, "Vibrate")[1]}, {}, true},
    {13, {}, {}, true},
    {14, Keystroke({"0x11 down", "0x41 down", "0x41 up", "0x11 up"}), {}, true},
    {15, Keystroke({"0x11 down", "0x43 down", "0x43 up", "0x11 up"}), {}, true},
    {16, Keystroke({"0x11 down", "0x58 down", "0x58 up", "0x11 up"}), {}, true},
    {17, Keystroke({"0x11 down", "0x56 down", "0x56 up", "0x11 up"}), {}, true},
    {18, {"Morvik.exe window-shown class=\"MorvikMemoryWindow\"", "Morvik.exe window-destroyed class=\"MorvikMemoryWindow\""},
     {}, true, WM_BTN_MEMORY},
    {19, Notice(10, "Restarting"), {}, true},
    // The display is off since 10, so the power key switches it on instead of suspending.
    {20, {"Morvik.exe display-power state=on value=1"}, {}, true},
    // A Smartphone's driver does not rotate.
    {21, {"Morvik.exe display-orientation from=0 to=90 width=320 height=240"}, {}, false},
    {22, {"Morvik.exe window-shown class=\"MorvikUptimeWindow\"", "Morvik.exe window-destroyed class=\"MorvikUptimeWindow\""},
     {}, true, WM_BTN_UPTIME},
    {23, Notice(14, "Disconnecting"), {}, true},
    {24, {"notification-add id=15 priority=0x000001B1 duration=3 flags=0x00000020"}, {}, true},
    {25, {"Morvik.exe window-shown class=\"MorvikDateTimeWindow\"", "Morvik.exe window-destroyed class=\"MorvikDateTimeWindow\""},
     {}, true, WM_BTN_DATE_TIME},
    {26, Notice(16, "WLAN on"), {}, true},
    {27, {kTaskWindowShown, kTaskWindowDestroyed}, {}, true, WM_BTN_ACTION_MENU},
    {28, {"Morvik.exe connmgr-request network=", "device ras-connect entry=\"GPRS Internet\""}, {}, true},
    // The connection that 28 made is hung up, so nothing is requested.
    {29, {"Morvik.exe ras-hang-up entry=\"GPRS Internet\""}, {}, true},
    // The desktop alone is listed, and brought to the front again.
    {30, {"Morvik.exe send to=DesktopExplorerWindow title=\"Desktop\" msg=0x007F wParam=0x1"}, {}, true},
    {31, {"Morvik.exe display-orientation from=90 to=0 width=240 height=320"}, {}, false},
    {32, ShellHotKey(1, "0x00720000", "0x00721000"), ShellHotKey(7, "0x00720000", "0x00721000"), false},
    {33,
     {"cprog.exe phone-key id=0 lParam=0x00730000 vk=VK_TEND down",
      "cprog.exe phone-key id=0 lParam=0x00731000 vk=VK_TEND up"},
     {},
     true},
    {34, Keystroke({"0x85 down", "0x85 up"}), {}, true},
    {35, {"Morvik.exe key-inject vk=0x7F down", "Morvik.exe key-inject vk=0x7F up", "cprog.exe speakerphone state=on"}, {}, true},
    {36, {"camera-setting value=1"}, {}, true},
    {37, {"Morvik.exe radio-set name=\"Phone\" type=2 state=0 was=1", "Morvik.exe radio-set name=\"Phone Data\" type=2 state=0 was=1"}, {}, true},
};

struct DispatchTest : ActionsFixture, ::testing::WithParamInterface<const char*> {
    std::string ProfileName() const override { return GetParam(); }
};

TEST_P(DispatchTest, EveryNumberRunsItsAction) {
    bool smartphone = std::string(GetParam()).find("smartphone") != std::string::npos;
    // A real restart would end the service in the middle of the walk.
    device.faults.Add("KernelIoControl", "IOCTL_HAL_REBOOT");
    StartWith("0002");
    HWND serviceWindow = ServiceWindow();
    InService([&] { ControlMessageSpy::Install(serviceWindow); });
    for (const DispatchCase& c : kDispatch) {
        SCOPED_TRACE("action " + std::to_string(c.code));
        const std::vector<std::string>& expected = smartphone && !c.sameOnBoth ? c.smartphone : c.pocketPc;
        size_t from = device.journal.Size();
        ControlMessageSpy::arrivals.clear();
        Run(c.code);
        // The menu and the date and time, memory and uptime windows stay until
        // answered: the menu is cancelled, the others tapped.
        if (c.posts == WM_BTN_ACTION_MENU || c.posts == WM_BTN_DATE_TIME || c.posts == WM_BTN_MEMORY ||
            c.posts == WM_BTN_UPTIME) {
            UINT posts = c.posts;
            device.Call([posts] {
                const wchar_t* tapped = posts == WM_BTN_MEMORY      ? L"MorvikMemoryWindow"
                                        : posts == WM_BTN_UPTIME    ? L"MorvikUptimeWindow"
                                                                    : L"MorvikDateTimeWindow";
                if (posts == WM_BTN_ACTION_MENU)
                    PostMessageW(FindWindowW(L"MorvikTaskManWindow", nullptr), WM_COMMAND, IDCANCEL, 0);
                else
                    PostMessageW(FindWindowW(tapped, nullptr), WM_LBUTTONDOWN, MK_LBUTTON, 0);
            }, L"sender.exe");
            device.RunFor(500);
        }
        std::vector<std::string> arrived = {ControlMessageSpy::Arrival(WM_BTN_RUN_ACTION, c.code, 0, 0)};
        if (c.posts != 0) arrived.push_back(ControlMessageSpy::Arrival(c.posts, 0, 0, 0));
        EXPECT_EQ(ControlMessageSpy::arrivals, arrived);
        std::vector<std::string> effects = EffectsSince(from);
        // From 24 on keep-awake is on, and the main timer resets the idle timer every 15 seconds.
        effects.erase(std::remove_if(effects.begin(), effects.end(),
                                     [](const std::string& line) { return line.find(" idle-reset") != std::string::npos; }),
                      effects.end());
        if (expected.empty())
            EXPECT_TRUE(effects.empty()) << Joined(effects);
        else
            EXPECT_TRUE(InOrder(expected, from)) << device.journal.Text(from);
        EXPECT_FALSE(Logged("message-box", from)) << device.journal.Text(from);
    }
    QuitAndExpectNoLeaks();
}

INSTANTIATE_TEST_SUITE_P(Platforms, DispatchTest, ::testing::Values("ppc-phone-wm5", "smartphone-wm5"));

struct BuiltInActionsTest : ActionsFixture {};

TEST_F(BuiltInActionsTest, AShellKeyIsReleasedAHundredMillisecondsAfterItsPress) {
    StartWith("0000");
    size_t from = device.journal.Size();
    Run(BA_VOLUME_UP);
    std::vector<std::string> posts = Lines("Morvik.exe post to=HHTaskBar", from);
    ASSERT_EQ(posts.size(), 2u) << device.journal.Text(from);
    EXPECT_NE(posts[0].find("msg=WM_HOTKEY wParam=0x2 lParam=0x750000"), std::string::npos) << posts[0];
    size_t press = Find("Morvik.exe post to=HHTaskBar", from);
    size_t release = Find("Morvik.exe post to=HHTaskBar", press + 1);
    EXPECT_EQ(TimeOf(release) - TimeOf(press), 100u);
}

struct DeviceWithoutPhoneTest : ActionsFixture {
    std::string ProfileName() const override { return "ppc-wm2003"; }
};

TEST_F(DeviceWithoutPhoneTest, AMissingKeyWindowPostsNothingAndStillCounts) {
    StartWith("0000");
    ASSERT_EQ(WindowOf(L"MSCProg"), nullptr);
    size_t from = device.journal.Size();
    int result = -1;
    InService([&] { result = RunBuiltInAction(BA_END_KEY); });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(EffectsSince(from).empty()) << device.journal.Text(from);
}

TEST_F(BuiltInActionsTest, AnUnknownNumberShowsTheErrorBoxWithTheNumber) {
    StartWith("0000");
    for (WORD code : {WORD(38), WORD(0xFFFF)}) {
        SCOPED_TRACE(code);
        size_t from = device.journal.Size();
        device.AnswerMessageBox(IDOK);
        Run(code, 1000);
        EXPECT_TRUE(Logged("Morvik.exe message-box owner=none caption=\"Morvik error\" text=\"Unknown action " +
                               std::to_string(code) + "\" flags=0x00040010",
                           from))
            << device.journal.Text(from);
    }
    int result = -1;
    device.AnswerMessageBox(IDOK);
    InService([&] { result = RunBuiltInAction(38); });
    EXPECT_EQ(result, 0);
    int none = -1;
    InService([&] { none = RunBuiltInAction(BA_NONE); });
    EXPECT_EQ(none, 1);
    QuitAndExpectNoLeaks();
}

// The text is a format from the language file: one that asks for more than the number is shown as it stands.
TEST_F(BuiltInActionsTest, AnErrorTextAskingForMoreThanTheNumberIsShownAsItStands) {
    WriteLanguageFile(L":0\n1033: \"English\"\n:550\n1033: \"%s %d %d\"\n:551\n1033: \"Morvik error\"\n");
    StartWith("0000");
    size_t from = device.journal.Size();
    device.AnswerMessageBox(IDOK);
    Run(40, 1000);
    EXPECT_TRUE(Logged("text=\"%s %d %d\"", from)) << device.journal.Text(from);
}

TEST(BuiltInActionNames, FollowTheNumbering) {
    struct Case {
        WORD code;
        WORD name;
    } cases[] = {{0, 312},  {1, 210},  {7, 224},  {8, 208},  {9, 209},  {18, 233}, {19, 235},
                 {22, 234}, {24, 212}, {27, 215}, {28, 150}, {30, 152}, {31, 244}, {36, 249},
                 {37, 218}, {38, 550}, {0xFFFF, 550}};
    for (const Case& c : cases) EXPECT_EQ(BuiltInActionName(c.code), c.name) << c.code;
}

TEST(BuiltInActionNames, OnlyKeystrokeActionsCountAsEmittingKeystrokes) {
    std::vector<int> emitting;
    for (int code = 0; code <= 40; ++code)
        if (BuiltInEmitsKeystroke(static_cast<WORD>(code))) emitting.push_back(code);
    EXPECT_EQ(emitting, (std::vector<int>{6, 14, 15, 16, 17, 20, 34, 35}));
}

TEST_F(BuiltInActionsTest, TheCameraSettingAlternatesAlsoWhenTheDeviceDoesNotOpen) {
    StartWith("0000");
    size_t from = device.journal.Size();
    Run(BA_CAMERA_DEVICE_TOGGLE, 500);
    Run(BA_CAMERA_DEVICE_TOGGLE, 500);
    device.faults.Add("CreateFileW", "CIF1:", 1);
    Run(BA_CAMERA_DEVICE_TOGGLE, 500);
    Run(BA_CAMERA_DEVICE_TOGGLE, 500);
    std::vector<std::string> settings = Lines("camera-setting", from);
    ASSERT_EQ(settings.size(), 3u) << device.journal.Text(from);
    EXPECT_NE(settings[0].find("value=1"), std::string::npos);
    EXPECT_NE(settings[1].find("value=2"), std::string::npos);
    // The third toggle chose 1 and could not send it; the fourth sends 2.
    EXPECT_NE(settings[2].find("value=2"), std::string::npos);
    QuitAndExpectNoLeaks();
}

}  // namespace
