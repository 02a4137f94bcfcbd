// The setup library's four hooks, called as the installer calls them: looked
// up by name in the library the loader loaded, with the convention's
// arguments, on a device where the service is installed by hand.
#include "setup/PackageFixture.h"

#include "device/InstallChanges.h"
#include "kernel/Image.h"
#include "setup/SetupLibrary.h"

namespace {

// SetUp writes the library's image under this path and WithLibrary loads it from there, so both
// have to use the one constant.
constexpr const wchar_t* kLibrary = L"\\Windows\\MorvikSetupDLL.dll";

// A stand-in for the settings program: it runs until the person closes it,
// after this many seconds, or (0) for ever.
int& SettingsOpenSeconds() {
    // The test body and the device's program share this value within one test process. It is set
    // before the hook starts the program and keeps its last value afterwards.
    static int seconds = 0;
    return seconds;
}
// Started by Install_Exit in place of the real program. It logs the path it was started from,
// which lets a test count the starts and see that the image in the installation folder was taken.
int SettingsProgram(HINSTANCE, HINSTANCE, LPWSTR, int) {
    WCHAR own[MAX_PATH];
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    sim::Dev().Log("settings-started", "own=" + sim::Quote(own));
    // The sleep runs in the device's time: 5 becomes 5000 ms, while 0 becomes INFINITE, so that
    // only the hook's own limit can end the wait.
    Sleep(SettingsOpenSeconds() > 0 ? static_cast<DWORD>(SettingsOpenSeconds()) * 1000 : INFINITE);
    return 0;
}

// Puts the service on a device by hand, without opening a package. A test passes a function to
// WithLibrary or Timed, which load the library and hand over its handle; HookOf turns that handle
// and a name into a callable hook. Checks then read the journal, the files and the registry after
// the call.
struct SetupHooksTest : PackageFixture {
    std::string ProfileName() const override { return "ppc-wm2003"; }
    // Awake through the settings program's quarter of an hour, which a
    // sleeping device would not count.
    void Adjust(sim::Profile& profile) override { profile.Set("power", "idle_suspend_s", "0"); }

    // The base boots the device, so it has to run before anything is written to its storage.
    void SetUp() override {
        PackageFixture::SetUp();
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, kLibrary, sim::LibraryImageText(L"MorvikSetupDLL")));
        // MorvikSettings.exe is deliberately not installed here: Install_Exit then finds nothing
        // to start and returns without waiting. A test about that wait installs the program
        // itself.
        ASSERT_TRUE(device.InstallProgram(L"\\Program Files\\Morvik\\Morvik.exe", L"Morvik"));
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, L"\\Program Files\\Morvik\\Morvik.lng", HostFile(MORVIK_LNG_PATH)));
    }

    // Runs fn with the library loaded, as the installer does.
    void WithLibrary(const std::function<void(HMODULE)>& fn) {
        // The call runs as wceload.exe, and the journal searches rely on that name. If the library
        // does not load, ASSERT_NE leaves only this lambda and fn is never called; tests that
        // check a hook's code therefore start it at -1, which is none of the expected results.
        // Hook pointers are valid only inside fn, because the library is freed right after it.
        device.Call([&] {
            HMODULE library = LoadLibraryW(kLibrary);
            ASSERT_NE(library, nullptr);
            fn(library);
            FreeLibrary(library);
        }, L"wceload.exe");
    }
    // The caller chooses the hook's type and nothing compares it with the exported function, so
    // the aliases below must keep to the setup library's signatures.
    template <class Hook>
    static Hook HookOf(HMODULE library, const wchar_t* name) {
        FARPROC found = GetProcAddressW(library, name);
        EXPECT_NE(found, nullptr) << sim::Narrow(name);
        // Casting by way of void (*)() keeps compilers from warning about a cast between unlike
        // function types.
        return reinterpret_cast<Hook>(reinterpret_cast<void (*)()>(found));
    }
    using InstallInit = codeINSTALL_INIT (*)(HWND, BOOL, BOOL, LPCWSTR);
    using InstallExit = codeINSTALL_EXIT (*)(HWND, LPCWSTR, WORD, WORD, WORD, WORD, WORD);
    using UninstallInit = codeUNINSTALL_INIT (*)(HWND, LPCWSTR);
    using UninstallExit = codeUNINSTALL_EXIT (*)(HWND);

    // Calls a hook and returns how long it took in the device's time.
    sim::Ms Timed(const std::function<void(HMODULE)>& call) {
        // Both readings are taken while the library is loaded, so loading and freeing it are not
        // counted. Time on the device is virtual, which is why tests can compare for exactly 0 or
        // 1000 ms.
        sim::Ms took = 0;
        WithLibrary([&](HMODULE library) {
            DWORD start = GetTickCount();
            call(library);
            took = GetTickCount() - start;
        });
        return took;
    }

    DWORD StartService() {
        DWORD id = device.Start(L"\\Program Files\\Morvik\\Morvik.exe");
        // The service needs device time to create its window, and the hooks address it through
        // that window.
        device.RunFor(1000);
        EXPECT_NE(ServiceWindow(), nullptr);
        return id;
    }
    // Gives the target with its quotes and arguments, or an empty string when the shortcut cannot
    // be read. The cast is there because the shell function takes a non-const path.
    std::string ShortcutTarget(const std::wstring& path) {
        std::string target;
        device.Call([&] {
            WCHAR text[MAX_PATH];
            if (SHGetShortcutTarget(const_cast<LPWSTR>(path.c_str()), text, MAX_PATH)) target = sim::Narrow(text);
        });
        return target;
    }
};

TEST_F(SetupHooksTest, InstallInitWithoutAServicePostsNothingAndDoesNotPauseButDeletesTheOldFiles) {
    ASSERT_TRUE(sim::storage::WriteWholeFile(device, L"\\Windows\\StartUp\\Morvik.lnk", "20#\"\\Windows\\Morvik.exe\""));
    ASSERT_TRUE(device.InstallProgram(L"\\Windows\\Morvik.exe", L"Morvik"));
    int code = -1;
    // TRUE and FALSE say that this is the first call and that no earlier installation was found.
    sim::Ms took = Timed([&](HMODULE library) {
        code = HookOf<InstallInit>(library, L"Install_Init")(nullptr, TRUE, FALSE, L"\\Program Files\\Morvik");
    });
    EXPECT_EQ(code, codeINSTALL_INIT_CONTINUE);
    EXPECT_EQ(took, 0u);
    EXPECT_TRUE(LinesWith(" post ").empty());
    EXPECT_FALSE(Exists(L"\\Windows\\StartUp\\Morvik.lnk"));
    EXPECT_FALSE(Exists(L"\\Windows\\Morvik.exe"));
}

TEST_F(SetupHooksTest, InstallInitStopsARunningServiceWithTwoPostsAndASecond) {
    DWORD service = StartService();
    // Taken after the service has started, so that only posts made during the hook are counted.
    size_t from = device.journal.Size();
    sim::Ms took = Timed([&](HMODULE library) {
        HookOf<InstallInit>(library, L"Install_Init")(nullptr, TRUE, TRUE, L"\\Program Files\\Morvik");
    });
    EXPECT_EQ(took, 1000u);
    std::vector<std::string> posts = LinesWith("wceload.exe post ", from);
    ASSERT_EQ(posts.size(), 2u);
    // The 3 in WM_QUIT's wParam is what the service's message loop ends with, and it comes back
    // below as the exit code.
    EXPECT_NE(posts[0].find("to=MorvikWndClass title=\"Morvik Window\" msg=WM_QUIT wParam=0x3 lParam=0x0"), std::string::npos);
    EXPECT_NE(posts[1].find("to=MorvikWndClass title=\"Morvik Window\" msg=0x0BDB wParam=0x3 lParam=0x0"), std::string::npos);
    EXPECT_FALSE(device.Running(service)) << "the posted WM_QUIT ends the service's loop and its watchdog";
    EXPECT_EQ(device.ExitCode(service), 3u);
}

TEST_F(SetupHooksTest, InstallExitMakesTheThreeShortcutsStartsTheServiceAndGoesOnWithoutASettingsProgram) {
    // With and without the closing backslash the hook has to arrive at the same paths, with a
    // single separator before the file name.
    for (const wchar_t* folder : {L"\\Program Files\\Morvik", L"\\Program Files\\Morvik\\"}) {
        int code = -1;
        sim::Ms took = Timed([&](HMODULE library) {
            code = HookOf<InstallExit>(library, L"Install_Exit")(nullptr, folder, 0, 0, 0, 0, 0);
        });
        EXPECT_EQ(code, codeINSTALL_EXIT_DONE);
        EXPECT_EQ(took, 0u) << "no settings program to wait for";
        EXPECT_EQ(ShortcutTarget(L"\\Program Files\\Morvik\\Morvik Task Manager.lnk"), "\"\\Program Files\\Morvik\\Morvik.exe\" 0007");
        EXPECT_EQ(ShortcutTarget(L"\\Program Files\\Morvik\\Morvik Actions.lnk"), "\"\\Program Files\\Morvik\\Morvik.exe\" 001B");
        EXPECT_EQ(ShortcutTarget(L"\\Program Files\\Morvik\\Morvik Memory.lnk"), "\"\\Program Files\\Morvik\\Morvik.exe\" 0012");
    }
    // The search covers the journal from its start, so both rounds are included: three lines
    // instead of six show that the second round wrote over existing files.
    std::vector<std::string> made = LinesWith("wceload.exe file-create path=\"\\Program Files\\Morvik\\Morvik ");
    ASSERT_EQ(made.size(), 3u) << "the second call replaces them";
    EXPECT_NE(made[0].find("Task Manager"), std::string::npos);
    EXPECT_NE(made[1].find("Actions"), std::string::npos);
    EXPECT_NE(made[2].find("Memory"), std::string::npos);
    EXPECT_TRUE(Logged("wceload.exe process-start Morvik.exe pid="));
    EXPECT_TRUE(Logged("image=\"\\Program Files\\Morvik\\Morvik.exe\" args=\"\""));
    // Error 2 is ERROR_FILE_NOT_FOUND, as the fixture installs no settings program.
    EXPECT_TRUE(Logged("wceload.exe process-start-failed \"\\Program Files\\Morvik\\MorvikSettings.exe\" error=2"));
}

TEST_F(SetupHooksTest, AFolderWhosePathsDoNotFitMakesNoShortcutsToAnotherFile) {
    // The folder has 15 + 240 = 255 characters and still fits in MAX_PATH (260), but adding
    // \Morvik.exe makes 266. A path cut to fit would name some other file, so neither a shortcut
    // nor a start may follow.
    std::wstring folder = L"\\Program Files\\" + std::wstring(240, L'x');
    WithLibrary([&](HMODULE library) { HookOf<InstallExit>(library, L"Install_Exit")(nullptr, folder.c_str(), 0, 0, 0, 0, 0); });
    EXPECT_TRUE(LinesWith("file-create").empty());
    EXPECT_TRUE(LinesWith("process-start Morvik.exe").empty());
}

TEST_F(SetupHooksTest, InstallExitWaitsForTheSettingsProgramFifteenMinutesAtMost) {
    sim::Device::RegisterProgram(L"MorvikSettings", &SettingsProgram);
    ASSERT_TRUE(device.InstallProgram(L"\\Program Files\\Morvik\\MorvikSettings.exe", L"MorvikSettings"));
    struct Case {
        int closedAfterSeconds;  // 0: left open
        // Fifteen minutes are 15 * 60 * 1000 = 900000 ms. In the second case the program ends
        // first, and the hook returns at once instead of using up the limit.
        sim::Ms took;
    } cases[] = {{0, 900000}, {5, 5000}};
    for (const Case& c : cases) {
        // Has to be set before the hook runs, since the program reads it just once, as it goes to
        // sleep.
        SettingsOpenSeconds() = c.closedAfterSeconds;
        sim::Ms took = Timed([&](HMODULE library) {
            HookOf<InstallExit>(library, L"Install_Exit")(nullptr, L"\\Program Files\\Morvik", 0, 0, 0, 0, 0);
        });
        EXPECT_EQ(took, c.took) << "closed after " << c.closedAfterSeconds << " s";
    }
    EXPECT_EQ(LinesWith("settings-started own=\"\\Program Files\\Morvik\\MorvikSettings.exe\"").size(), 2u);
}

TEST_F(SetupHooksTest, UninstallInitStopsTheServiceAndDeletesTheShortcuts) {
    // Install_Exit makes the shortcuts and starts the service, so this one call prepares
    // everything that Uninstall_Init has to undo.
    WithLibrary([&](HMODULE library) { HookOf<InstallExit>(library, L"Install_Exit")(nullptr, kFolder, 0, 0, 0, 0, 0); });
    device.RunFor(1000);
    ASSERT_NE(ServiceWindow(), nullptr);
    int code = -1;
    sim::Ms took = Timed([&](HMODULE library) { code = HookOf<UninstallInit>(library, L"Uninstall_Init")(nullptr, kFolder); });
    EXPECT_EQ(code, codeUNINSTALL_INIT_CONTINUE);
    // The same one-second pause as when Install_Init stops a running service.
    EXPECT_EQ(took, 1000u);
    EXPECT_EQ(ServiceWindow(), nullptr);
    for (const wchar_t* name : {L"Morvik Task Manager.lnk", L"Morvik Actions.lnk", L"Morvik Memory.lnk"})
        EXPECT_FALSE(Exists(std::wstring(kFolder) + L"\\" + name)) << sim::Narrow(name);
    EXPECT_TRUE(Exists(L"\\Program Files\\Morvik\\Morvik.exe")) << "the files are the installer's to remove";
}

TEST_F(SetupHooksTest, UninstallExitTellsThePersonToSoftResetOverTheInstallersWindow) {
    // Given before the hook is called, because the hook does not return until its message box is
    // answered.
    device.AnswerMessageBox(IDOK);
    int code = -1;
    WithLibrary([&](HMODULE library) {
        // A real window of a known class and title lets the journal line show which owner the hook
        // passed to the message box.
        WNDCLASSW ownerClass = {};
        ownerClass.lpfnWndProc = &DefWindowProcW;
        ownerClass.lpszClassName = L"TestOwner";
        RegisterClassW(&ownerClass);
        HWND owner = CreateWindowExW(0, L"TestOwner", L"Remove Programs", WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                     nullptr, nullptr, nullptr);
        code = HookOf<UninstallExit>(library, L"Uninstall_Exit")(owner);
        // The window goes first, since a class cannot be unregistered while one of its windows
        // exists. TearDown reports whatever wceload.exe leaves behind.
        DestroyWindow(owner);
        UnregisterClassW(L"TestOwner", nullptr);
    });
    EXPECT_EQ(code, codeUNINSTALL_EXIT_DONE);
    EXPECT_TRUE(Logged("wceload.exe message-box owner=TestOwner/\"Remove Programs\" caption=\"Morvik Uninstall\" "
                       "text=\"Morvik was successfully uninstalled.\\nPlease soft reset your device to restore normal "
                       "operation of hardware buttons.\" flags=0x00000000"));
    EXPECT_TRUE(Logged("message-box-answer answer=IDOK caption=\"Morvik Uninstall\""));
}

// The shell's registrations of application buttons: older versions' by the
// removal table (application buttons 5 to 15, name and icon file without
// regard to case), this version's by its marker, the device's never.
TEST_F(SetupHooksTest, RegistrationsAreTakenBackByTheTableAtInstallationAndByTheMarkerAtRemoval) {
    // Each row is one key, written once and checked twice: after Install_Init and again after
    // Uninstall_Exit. A row gone after the installation is therefore false in both columns. Button
    // numbers count from 0x40C1, so 0x40C5 is button 5 and 0x40CF button 15, the table's last.
    // 0x40C4 is button 4, outside the table, yet its marker gets it removed.
    struct Registration {
        WORD code;
        const wchar_t* name;
        const wchar_t* icon;
        bool marked;
        bool afterInstall, afterRemoval;  // still there
    } registrations[] = {
        {0x40C7, L"camera*2", L"\\Windows\\Camera.exe, 0", false, false, false},
        {0x40C1, L"camera*2", L"\\Windows\\Camera.exe, 0", false, true, true},  // button 1: the table does not look
        {0x40C6, L"Volume Up", L"\\windows\\morvik.exe, -10001", false, false, false},
        {0x40C9, L"Volume Up", L"\\Windows\\other.exe, -10001", false, true, true},  // another icon file
        {0x40CF, L"Red*3", L"\\windows\\Morvik.exe, -4", false, false, false},       // the number is not compared
        {0x40C8, L"Launcher", L"\\Program Files\\Morvik\\MorvikSettings.exe, -10000", true, true, false},
        {0x40C4, L"Launcher", L"\\Program Files\\Morvik\\MorvikSettings.exe, -10000", true, true, false},
        {0x40C2, L"Contacts", L"\\Windows\\poutlook.exe, 0", false, true, true},  // the device's own
    };
    device.Call([&] {
        for (const Registration& r : registrations) {
            wchar_t key[96];
            swprintf(key, 96, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shell\\Keys\\%04X", r.code);
            sim::device::InstallChanges writer;
            DWORD error = 0;
            writer.SetValue(key, L"Name", REG_SZ, sim::device::StringData(r.name), &error);
            writer.SetValue(key, L"Icon", REG_SZ, sim::device::StringData(r.icon), &error);
            // The value is 0 on purpose: the marker counts by being there, not by what it holds.
            if (r.marked) writer.SetValue(key, L"MorvikFlags", REG_DWORD, sim::device::NumberData(0), &error);
            writer.Commit();
        }
    });
    auto present = [&](WORD code) {
        bool found = false;
        device.Call([&] {
            HKEY key = nullptr;
            wchar_t name[64];
            swprintf(name, 64, L"SOFTWARE\\Microsoft\\Shell\\Keys\\%04X", code);
            // The root is passed separately here, so this path lacks the HKEY_LOCAL_MACHINE prefix
            // that the writer's path has.
            found = RegOpenKeyExW(HKEY_LOCAL_MACHINE, name, 0, 0, &key) == ERROR_SUCCESS;
            if (key != nullptr) RegCloseKey(key);
        });
        return found;
    };
    WithLibrary([&](HMODULE library) {
        HookOf<InstallInit>(library, L"Install_Init")(nullptr, TRUE, FALSE, kFolder);
    });
    for (const Registration& r : registrations)
        EXPECT_EQ(present(r.code), r.afterInstall) << "after the installation: " << std::hex << r.code;
    device.AnswerMessageBox(IDOK);
    WithLibrary([&](HMODULE library) { HookOf<UninstallExit>(library, L"Uninstall_Exit")(nullptr); });
    for (const Registration& r : registrations)
        EXPECT_EQ(present(r.code), r.afterRemoval) << "after the removal: " << std::hex << r.code;
    // Starting at the journal's end makes the comparison fail if no key was deleted at all;
    // otherwise the loop leaves the position of the last deletion.
    size_t lastDelete = device.journal.Size();
    for (size_t at = Find("reg-delete-key"); at != std::string::npos; at = Find("reg-delete-key", at + 1)) lastDelete = at;
    EXPECT_LT(lastDelete, Find("message-box owner=none caption=\"Morvik Uninstall\"")) << "removed before the final message";
}

TEST_F(SetupHooksTest, TheEntryPointKeepsTheModuleHandleWhileTheLibraryIsLoaded) {
    device.Call([&] {
        // The library's code is linked into the test, so SetupModule can be called directly even
        // before the loader has loaded the library. Freeing the only reference unloads it, and the
        // handle must be null again.
        EXPECT_EQ(SetupModule(), nullptr);
        HMODULE library = LoadLibraryW(kLibrary);
        EXPECT_EQ(SetupModule(), library);
        FreeLibrary(library);
        EXPECT_EQ(SetupModule(), nullptr);
    });
}

}  // namespace
