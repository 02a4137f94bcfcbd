/*
 * Boots the shipped profiles and checks the shell, the phone application and the small
 * applications that run on them. A parameterised test covers what differs between the device
 * families, and the ShellTest cases then press, hold or post keys on one phone profile. Most
 * checks read the journal: a test notes the journal's size, acts, and searches from that mark, so
 * that entries from the boot or an earlier step cannot satisfy it. Window calls go through
 * device.Call, while key presses and the passing of time are driven from outside.
 */
#include "DeviceFixture.h"
#include "shell/ShellState.h"

namespace {

// What one profile must show after booting. The phone flag decides whether the phone application's
// window and process and the celltsp.dll library are expected or must be absent.
struct BootCase {
    const char* profile;
    const wchar_t* taskBarClass;
    const wchar_t* taskBarTitle;  // null: any
    bool phone;
    int softKeyId, volumeUpId;  // the shell's hot-key ids, which programs post to emulate the keys
};

// The ppc profiles share the HHTaskBar class and the ids 0x70 and 2; the smartphone ones have a
// titled Tray and the ids 0 and 3. Only ppc-wm2003 has no phone.
const BootCase kBoots[] = {
    {"ppc-phone-wm5", L"HHTaskBar", nullptr, true, 0x70, 2}, {"ppc-wm2003", L"HHTaskBar", nullptr, false, 0x70, 2},
    {"ppc-vga", L"HHTaskBar", nullptr, true, 0x70, 2},       {"smartphone-wm5", L"Tray", L"Tray", true, 0, 3},
    {"smartphone-2003", L"Tray", L"Tray", true, 0, 3},
};

class DeviceBootTest : public ::testing::TestWithParam<BootCase>, public DeviceFixture {};

// Checks the windows and processes present after one second, then the path of two hardware keys
// through the shell's hot keys.
TEST_P(DeviceBootTest, TheDevicesOwnProgramsRun) {
    const BootCase& boot = GetParam();
    BootProfile(boot.profile);
    device.RunFor(1000);
    device.Call([&] {
        HWND desktop = FindWindowW(L"DesktopExplorerWindow", L"Desktop");
        ASSERT_NE(desktop, nullptr);
        EXPECT_EQ(GetDesktopWindow(), desktop);
        EXPECT_EQ(GetForegroundWindow(), desktop) << "no application runs yet";
        RECT rect = {};
        GetWindowRect(desktop, &rect);
        EXPECT_EQ(rect.right - rect.left, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_EQ(rect.bottom - rect.top, GetSystemMetrics(SM_CYSCREEN));
        EXPECT_NE(FindWindowW(boot.taskBarClass, boot.taskBarTitle), nullptr);
        // The task bar class of the other family must be absent. The wstring makes this a
        // comparison of text, as two plain pointers would compare addresses.
        EXPECT_EQ(FindWindowW(boot.taskBarClass == std::wstring(L"Tray") ? L"HHTaskBar" : L"Tray", nullptr), nullptr);
        EXPECT_EQ(FindWindowW(L"MSCProg", nullptr) != nullptr, boot.phone);
        HMODULE telephony = LoadLibraryW(L"celltsp.dll");
        EXPECT_EQ(telephony != nullptr, boot.phone);
        // The library is loaded only to see whether the device has it, so the reference is given
        // back at once.
        if (telephony != nullptr) FreeLibrary(telephony);
    });
    EXPECT_NE(device.FindProcessByName(L"shell32.exe"), nullptr);
    EXPECT_EQ(device.FindProcessByName(L"cprog.exe") != nullptr, boot.phone);
    EXPECT_FALSE(Logged("startup-failed"));

    // Taken before the clicks, so that only what they cause is searched.
    size_t mark = device.journal.Size();
    device.Click(VK_TSOFT1);
    device.Click(VK_TVOLUMEUP);
    // The high word of lParam is the key and the low word holds the modifiers: 0x00700000 is
    // VK_TSOFT1 (0x70) going down with none.
    EXPECT_TRUE(
        Logged("shell-hotkey id=" + std::to_string(boot.softKeyId) + " lParam=0x00700000 vk=VK_TSOFT1 down", mark));
    EXPECT_TRUE(Logged("shell-softkey key=left", mark));
    EXPECT_TRUE(
        Logged("shell-hotkey id=" + std::to_string(boot.volumeUpId) + " lParam=0x00750000 vk=VK_TVOLUMEUP down", mark));
    EXPECT_TRUE(Logged("volume level=6", mark));
    EXPECT_EQ(device.Unmodelled(), 0);
}

// Test names in gtest may hold only letters, digits and underscores, so "ppc-phone-wm5" becomes
// "ppc_phone_wm5".
INSTANTIATE_TEST_SUITE_P(Profiles, DeviceBootTest, ::testing::ValuesIn(kBoots),
                         [](const ::testing::TestParamInfo<BootCase>& info) {
                             std::string name = info.param.profile;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

struct ShellTest : ::testing::Test, DeviceFixture {
    void SetUp() override { BootProfile("ppc-phone-wm5"); }
    int Volume() const { return device.shell->volume; }
    // The lookup runs on the device and the handle is carried out through the captured variable;
    // null means that no such window exists.
    HWND Find(const wchar_t* className) {
        HWND found = nullptr;
        device.Call([&] { found = FindWindowW(className, nullptr); });
        return found;
    }
};

// Covers the three outcomes of an application button: start the program, bring a running one to
// the front, or do nothing when no program is registered.
TEST_F(ShellTest, AnApplicationButtonStartsItsProgramAndThenBringsItBack) {
    size_t mark = device.journal.Size();
    device.Hold(VK_APP1, 800);  // the button's repeats start nothing more
    size_t button = device.journal.Find("shell-button", mark);
    EXPECT_NE(button, std::string::npos);
    // Searching again from one past the first entry proves that the whole hold of 800 ms gave a
    // single button press.
    EXPECT_EQ(device.journal.Find("shell-button", button + 1), std::string::npos);
    // The id 16577 is 0x40C1, the code shown in the button's entry. In lParam, 0x00C1 is VK_APP1
    // and 8 is MOD_WIN; the release below adds MOD_KEYUP, 0x1000, which gives 0x1008.
    EXPECT_TRUE(Logged("shell-hotkey id=16577 lParam=0x00C10008 vk=VK_APP1 down", mark));
    EXPECT_TRUE(Logged("shell-hotkey id=16577 lParam=0x00C11008 vk=VK_APP1 up", mark));
    EXPECT_TRUE(Logged("shell-button code=0x40C1 program=\"\\Windows\\calendar.exe\" action=start", mark));
    sim::Process* calendar = device.FindProcessByName(L"calendar.exe");
    ASSERT_NE(calendar, nullptr);
    HWND window = Find(L"CalendarWnd");
    ASSERT_NE(window, nullptr);
    device.Call([&] {
        EXPECT_EQ(GetForegroundWindow(), window);
        WCHAR title[32] = {};
        GetWindowTextW(window, title, 32);
        EXPECT_EQ(std::wstring(title), L"Calendar");
        EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0) << "Calendar's window has its icon";
    });

    device.Click(VK_APP2);  // Contacts comes in front
    ASSERT_NE(device.FindProcessByName(L"poutlook.exe"), nullptr);
    // A new mark is needed here, since the first start of each program is already in the journal
    // and would break the check for process-start.
    mark = device.journal.Size();
    device.Click(VK_APP1);
    EXPECT_TRUE(Logged("shell-button code=0x40C1 program=\"\\Windows\\calendar.exe\" action=activate", mark));
    EXPECT_FALSE(Logged("process-start", mark)) << "a running program is not started twice";
    // The same window as before must be in front, not a second one of the same class.
    device.Call([&] { EXPECT_EQ(GetForegroundWindow(), window); });

    mark = device.journal.Size();
    device.Click(VK_APP5);  // no registration
    EXPECT_TRUE(Logged("shell-button code=0x40C5 action=none", mark));
    EXPECT_FALSE(Logged("process-start", mark));
}

TEST_F(ShellTest, VolumeButtonsStepTheVolumeAndRepeatWhileHeld) {
    // The levels below are all counted from this start, so a different one ends the test here.
    ASSERT_EQ(Volume(), 5);
    device.Click(VK_TVOLUMEUP);
    EXPECT_EQ(Volume(), 6);
    EXPECT_TRUE(Logged("volume level=6"));
    device.Click(VK_TVOLUMEDOWN);
    device.Click(VK_TVOLUMEDOWN);
    EXPECT_EQ(Volume(), 4);
    // Held for 1 s: the press, then repeats from 500 ms every 100 ms, down to the floor.
    device.Hold(VK_TVOLUMEDOWN, 1000);
    // One second gives more steps than the four left above zero, so this also shows that the level
    // stops at 0.
    EXPECT_EQ(Volume(), 0);
    // Steps come at 0, 500 and 600 ms. The next would be at 700 ms, after the release, so the
    // level goes from 0 to 3.
    device.Hold(VK_TVOLUMEUP, 650);  // the press and two repeats
    EXPECT_EQ(Volume(), 3);
}

// Programs can post the shell's hot-key messages or plain key messages to the task bar instead of
// pressing keys. The volume has to move once up and once down, and the other messages must leave
// it alone.
TEST_F(ShellTest, KeysPostedToTheTaskBarActAsTheButtons) {
    HWND taskBar = Find(L"HHTaskBar");
    ASSERT_NE(taskBar, nullptr);
    size_t mark = device.journal.Size();
    device.Call([&] {
        PostMessageW(taskBar, WM_HOTKEY, 2, MAKELPARAM(0, VK_TVOLUMEUP));
        // A release with the same id must not step the volume again.
        PostMessageW(taskBar, WM_HOTKEY, 2, MAKELPARAM(MOD_KEYUP, VK_TVOLUMEUP));
        PostMessageW(taskBar, WM_HOTKEY, 0x71, MAKELPARAM(0, VK_TSOFT2));
        PostMessageW(taskBar, WM_HOTKEY, 4, MAKELPARAM(MOD_WIN, VK_TVOLUMEUP));  // Win+F6 is no volume key
        PostMessageW(taskBar, WM_KEYDOWN, VK_TVOLUMEDOWN, 1);
        // The top two bits of lParam mark a key that was down and is now released; the low 1 is
        // the repeat count.
        PostMessageW(taskBar, WM_KEYUP, VK_TVOLUMEDOWN, static_cast<LPARAM>(0xC0000001u));
        // The Win key goes down before VK_APP3 and up after it, so the shell sees the combination
        // that an application button stands for.
        PostMessageW(taskBar, WM_KEYDOWN, VK_LWIN, 1);
        PostMessageW(taskBar, WM_KEYDOWN, VK_APP3, 1);
        PostMessageW(taskBar, WM_KEYUP, VK_APP3, static_cast<LPARAM>(0xC0000001u));
        PostMessageW(taskBar, WM_KEYUP, VK_LWIN, static_cast<LPARAM>(0xC0000001u));
        // Posting returns at once, so the task bar gets time to work through its queue before the
        // checks.
        Sleep(100);
    });
    EXPECT_EQ(Volume(), 5) << "up once, down once";
    EXPECT_TRUE(Logged("shell-hotkey id=2 lParam=0x00750000 vk=VK_TVOLUMEUP down", mark));
    EXPECT_TRUE(Logged("shell-softkey key=right", mark));
    EXPECT_TRUE(Logged("shell-key to=taskbar vk=VK_TVOLUMEDOWN down", mark));
    EXPECT_TRUE(Logged("shell-button code=0x40C3 program=\"\\Windows\\notes.exe\" action=start", mark));
    EXPECT_NE(device.FindProcessByName(L"notes.exe"), nullptr);
}

// Takes a button from whoever holds it, registers it for its own window and
// journals what it gets: what a button service does.
int GrabberMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // The key code is the high word of lParam, so VK_TVOLUMEUP (0x75) is journalled as 117.
        if (message == WM_HOTKEY) sim::Dev().Log("grabber-hotkey", "vk=" + std::to_string(HIWORD(lParam)));
        return DefWindowProcW(window, message, wParam, lParam);
    };
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"Grabber";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"Grabber", L"Grabber", 0, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
    HMODULE coredll = LoadLibraryW(L"coredll.dll");
    auto release = reinterpret_cast<BOOL(WINAPI*)(UINT, UINT)>(
        reinterpret_cast<void (*)()>(GetProcAddressW(coredll, L"UnregisterFunc1")));
    // The first registration has to fail, which proves that the key was taken. If it succeeds, the
    // rest would show nothing, so the program leaves with code 2.
    if (release == nullptr || RegisterHotKey(window, 1, MOD_KEYUP, VK_TVOLUMEUP)) return 2;  // the shell holds it
    // Frees the key whoever holds it; the registration that follows can succeed only after this.
    release(0, VK_TVOLUMEUP);
    if (!RegisterHotKey(window, 1, MOD_KEYUP, VK_TVOLUMEUP)) return 3;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    UnregisterHotKey(window, 1);
    DestroyWindow(window);
    UnregisterClassW(L"Grabber", instance);
    FreeLibrary(coredll);
    return 0;
}

// After the grabber has taken volume-up, the shell must neither journal the key nor change the
// volume, yet must still act on volume-down.
TEST_F(ShellTest, AButtonTakenWithUnregisterFunc1NoLongerReachesTheShell) {
    // The name has to be registered before a program file that refers to it can be started.
    sim::Device::RegisterProgram(L"grabber", &GrabberMain);
    ASSERT_TRUE(device.InstallProgram(L"\\Windows\\grabber.exe", L"grabber"));
    DWORD grabber = device.Start(L"\\Windows\\grabber.exe");
    ASSERT_NE(grabber, 0u);
    device.RunFor(100);
    // The program stays alive only once it holds the key and waits for messages. Otherwise its
    // exit code, 2 or 3, tells which step failed.
    ASSERT_TRUE(device.Running(grabber)) << "exit code " << device.ExitCode(grabber);
    size_t mark = device.journal.Size();
    device.Click(VK_TVOLUMEUP);
    EXPECT_TRUE(Logged("grabber-hotkey vk=117", mark));
    EXPECT_FALSE(Logged("shell-hotkey", mark));
    EXPECT_EQ(Volume(), 5);
    device.Click(VK_TVOLUMEDOWN);  // the shell keeps the others
    EXPECT_EQ(Volume(), 4);
}

// Follows notes.exe through its life: keys reaching it, a second start that gives way to the
// first, and a close that leaves nothing behind.
TEST_F(ShellTest, ApplicationsJournalTheKeysTheyGetAndCloseCleanly) {
    device.Click(VK_APP3);
    sim::Process* notes = device.FindProcessByName(L"notes.exe");
    ASSERT_NE(notes, nullptr);
    // Kept by value, because the process is still asked about after it has ended.
    DWORD id = notes->id;
    size_t mark = device.journal.Size();
    device.Call([&] {
        keybd_event(VK_CONTROL, 0, 0, 0);
        keybd_event('C', 0, 0, 0);
        keybd_event('C', 0, KEYEVENTF_KEYUP, 0);
        // Control is released last, so that C going up is still journalled with mods=ctrl.
        keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
        Sleep(50);
    });
    EXPECT_TRUE(Logged("notes.exe app-key vk=VK_CONTROL down", mark));
    EXPECT_TRUE(Logged("notes.exe app-key vk=VK_C down mods=ctrl", mark));
    EXPECT_TRUE(Logged("notes.exe app-key vk=VK_C up mods=ctrl", mark)) << device.journal.Text(mark);

    // The second instance has to end by itself with code 0 while the first keeps running.
    DWORD second = device.Start(L"\\Windows\\notes.exe");  // the device's applications run once
    device.RunFor(100);
    EXPECT_FALSE(device.Running(second));
    EXPECT_EQ(device.ExitCode(second), 0u);
    EXPECT_TRUE(device.Running(id));

    HWND window = Find(L"NotesWnd");
    device.Call([&] { PostMessageW(window, WM_CLOSE, 0, 0); });
    device.RunFor(100);
    EXPECT_TRUE(Logged("notes.exe app-close title=\"Notes\""));
    EXPECT_FALSE(device.Running(id));
    EXPECT_EQ(device.ExitCode(id), 0u);
    EXPECT_TRUE(device.Leaks().empty());
    device.Call([&] { EXPECT_EQ(GetForegroundWindow(), GetDesktopWindow()) << "the desktop is in front again"; });
}

// End and Talk belong to cprog.exe: Talk shows its dialer, and End hides it again if it is up.
TEST_F(ShellTest, ThePhoneApplicationHoldsTalkAndEnd) {
    HWND phone = Find(L"MSCProg");
    ASSERT_NE(phone, nullptr);
    size_t mark = device.journal.Size();
    device.Click(VK_TEND);
    EXPECT_TRUE(Logged("cprog.exe phone-key id=0 lParam=0x00730000 vk=VK_TEND down", mark));
    EXPECT_TRUE(Logged("cprog.exe phone-key id=0 lParam=0x00731000 vk=VK_TEND up", mark));
    // Must come before Talk is clicked: the mark is not renewed, so the dialer's later entries
    // would be found as well.
    EXPECT_FALSE(Logged("phone-dialer", mark)) << "End with no call shows nothing";
    device.Call([&] { EXPECT_FALSE(IsWindowVisible(phone)); });

    device.Click(VK_TTALK);
    EXPECT_TRUE(Logged("cprog.exe phone-dialer state=shown", mark));
    device.Call([&] {
        EXPECT_TRUE(IsWindowVisible(phone));
        EXPECT_EQ(GetForegroundWindow(), phone);
    });
    device.Click(VK_TEND);
    EXPECT_TRUE(Logged("cprog.exe phone-dialer state=hidden", mark));
    device.Call([&] { EXPECT_FALSE(IsWindowVisible(phone)); });
}

}  // namespace
