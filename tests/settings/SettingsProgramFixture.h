// The settings program itself on a device: started as the person starts it,
// operated through its soft keys, menus and keys, and watched in the journal,
// the files and the registry. A test may run code of its own in the
// program's process between its start-up and its message loop, where the
// dialogs of the button setup will change the edited settings.
#pragma once

#include "SettingsFixture.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "config/ControlMessages.h"
#include "settings/SettingsMain.h"
#include "sim/Text.h"
#include "user/MenuState.h"

int MorvikMain(HINSTANCE, HINSTANCE, LPWSTR, int);
int MorvikSettingsMain(HINSTANCE, HINSTANCE, LPWSTR, int);

// What the hooked program runs after its start-up, in its own process.
inline std::function<void()>& AfterStartUp() {
    static std::function<void()> hook;
    return hook;
}

// The program's own three steps with the test's code between the first two.
inline int HookedSettingsMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    int exitCode = SETTINGS_EXIT_DONE;
    if (!StartSettings(instance, &exitCode)) return exitCode;
    if (AfterStartUp()) AfterStartUp()();
    RunSettings();
    return EndSettings();
}

struct SettingsProgramFixture : SettingsFixture {
    static constexpr const wchar_t* kService = L"\\Program Files\\Morvik\\Morvik.exe";
    static constexpr const wchar_t* kConfigPath = L"\\Program Files\\Morvik\\Morvik.cfg";
    DWORD program = 0;

    void SetUp() override {
        SettingsFixture::SetUp();
        sim::Device::RegisterProgram(L"MorvikSettings", &MorvikSettingsMain);
        sim::Device::RegisterProgram(L"Morvik", &MorvikMain);
        sim::Device::RegisterProgramResources(L"Morvik", MORVIK_SERVICE_RES_PATH);
        ASSERT_TRUE(device.InstallProgram(kService, L"Morvik"));
    }
    void TearDown() override {
        AfterStartUp() = nullptr;
        SettingsFixture::TearDown();
    }

    // The program runs hook in its process once its main dialog is shown.
    void Hook(std::function<void()> hook) {
        AfterStartUp() = std::move(hook);
        sim::Device::RegisterProgram(L"MorvikSettings", &HookedSettingsMain);
    }

    // Starts the service and lets it settle until its window is there (with
    // the End key bound it waits for the phone application first): it has
    // captured its buttons and switched key clicks off.
    void StartService() {
        ASSERT_NE(device.Start(kService), 0u);
        for (int second = 0; second < 30 && !ServiceRuns(); ++second) device.RunFor(1000);
        ASSERT_TRUE(ServiceRuns()) << device.journal.Text();
        device.RunFor(500);
    }
    bool ServiceRuns() {
        HWND window = nullptr;
        device.Call([&] { window = FindWindowW(SERVICE_WINDOW_CLASS, SERVICE_WINDOW_TITLE); }, L"probe.exe");
        return window != nullptr;
    }
    // Starts the program and runs past its splash until its main dialog is in front.
    void StartProgram() {
        size_t from = device.journal.Size();
        program = device.Start(kProgram);
        ASSERT_NE(program, 0u);
        ASSERT_TRUE(device.RunUntil(
            [&] { return Logged("window-foreground class=\"Dialog\" title=\"Morvik Settings\"", from); }, 5000))
            << device.journal.Text(from);
        device.RunFor(100);
    }

    HWND MainDialog() {
        HWND dialog = nullptr;
        device.Call([&] { dialog = FindWindowW(L"Dialog", L"Morvik Settings"); }, L"probe.exe");
        return dialog;
    }
    std::wstring ControlText(int id) {
        std::wstring text;
        HWND dialog = MainDialog();
        device.Call([&] {
            WCHAR buffer[4096] = {};
            GetDlgItemTextW(dialog, id, buffer, 4096);
            text = buffer;
        }, L"probe.exe");
        return text;
    }

    // ---- the person ----
    void Type(BYTE key, sim::Ms afterMs = 50) {
        device.TypeKey(key);
        device.RunFor(afterMs);
    }
    void SoftKey(BYTE key) {
        device.Click(key);
        device.RunFor(100);
    }
    std::vector<sim::user::ShownMenuItem> Shown() { return sim::user::ShownMenuItems(device); }
    // The shown items of one level of the open menu, as "text" with marks: "*" checked, "~" greyed.
    std::vector<std::string> Level(int level) {
        std::vector<std::string> items;
        for (const auto& item : Shown()) {
            if (item.level != level || item.separator) continue;
            items.push_back(sim::Narrow(item.text) + (item.checked ? " *" : "") + (item.grayed ? " ~" : ""));
        }
        return items;
    }
    // Opens a soft key's pop-up and walks it by the keys, as on a Smartphone:
    // down to each text in turn, into each sub-menu, and chooses the last.
    // Without a last text the pop-up (or the sub-menu) is left open.
    void Choose(BYTE softKey, std::initializer_list<std::wstring> path, bool choose = true) {
        SoftKey(softKey);
        int level = 0;
        size_t step = 0;
        for (const std::wstring& text : path) {
            bool found = false;
            for (int tries = 0; tries < 40 && !found; ++tries) {
                for (const auto& item : Shown())
                    if (item.level == level && item.highlighted && item.text == text) found = true;
                if (!found) Type(VK_DOWN, 20);
            }
            ASSERT_TRUE(found) << "no item \"" << sim::Narrow(text) << "\" at level " << level;
            bool last = ++step == path.size();
            if (!last) {
                Type(VK_RIGHT, 50);
                ++level;
            } else if (choose) {
                Type(VK_RETURN, 100);
            }
        }
    }

    // ---- what a test reads ----
    std::string Bytes(const std::wstring& path) {
        std::string bytes;
        if (!sim::storage::ReadWholeFile(device, path, &bytes)) return "(no file)";
        return bytes;
    }
    // The registry as the device keeps it between boots.
    std::string RegistryFile() {
        for (const char* name : {"registry.txt", "Registry.txt"}) {
            std::ifstream in(device.folder + "/" + name, std::ios::binary);
            if (!in) continue;
            std::stringstream bytes;
            bytes << in.rdbuf();
            return bytes.str();
        }
        return "(no registry file)";
    }
    // Journal lines of the program that change storage or the registry.
    std::vector<std::string> StorageChanges(size_t from = 0) {
        std::vector<std::string> changes;
        for (const std::string& line : device.journal.Since(from)) {
            if (line.find(" MorvikSettings.exe ") == std::string::npos) continue;
            for (const char* kind : {" file-", " reg-", " dir-"})
                if (line.find(kind) != std::string::npos) changes.push_back(line);
        }
        return changes;
    }
    // The program's message box lines since from.
    std::vector<std::string> MessageBoxes(size_t from = 0) {
        std::vector<std::string> boxes;
        for (const std::string& line : device.journal.Since(from))
            if (line.find(" MorvikSettings.exe message-box ") != std::string::npos) boxes.push_back(line);
        return boxes;
    }
    // The virtual time of a journal line, in ms.
    sim::Ms TimeOf(size_t line) const {
        const std::string& text = device.journal.Line(line);
        size_t dot = text.find('.');
        return std::stoull(text.substr(0, dot)) * 1000 + std::stoull(text.substr(dot + 1, 3));
    }
    bool ProgramRunning() { return program != 0 && device.Running(program); }
    void ExpectEndedWith(DWORD code) {
        device.RunFor(500);
        EXPECT_FALSE(device.Running(program)) << device.journal.Text();
        EXPECT_EQ(device.ExitCode(program), code);
    }
    // A posted WM_BTN_RELOAD to the service's window.
    static constexpr const char* kReload = "post to=MorvikWndClass title=\"Morvik Window\" msg=0x0BD6 wParam=0x0 lParam=0x0";
};
