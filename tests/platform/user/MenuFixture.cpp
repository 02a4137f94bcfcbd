/*
 * Runs a small windowed program on a simulated device and lets a test drive it from outside. Start
 * boots the device, registers MenuOwnerProgram and finds its window; Open posts WM_APP there, and
 * OwnerProc answers by running the test's `open` callback. What the window hears goes into the one
 * object Program() returns, which the program fills and the test reads. Start has to come before
 * the other helpers, which use the device and window it sets, and Finish comes last because it
 * closes that window.
 */
#include "platform/user/MenuFixture.h"

#include "sim/Text.h"

namespace {

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_INITMENUPOPUP:
        case WM_LBUTTONDOWN:
            Program().received.push_back(MenuMessage{message, wParam, lParam});
            return 0;
        // A menu tracked in the callback holds this call until it closes, while the test goes on
        // operating the device.
        case WM_APP:
            if (Program().open) Program().open(window);
            return 0;
        case WM_SETTINGCHANGE:
            // As a full-screen dialog does: it follows the input panel and the screen.
            Program().received.push_back(MenuMessage{message, wParam, lParam});
            SHHandleWMSettingChange(window, wParam, lParam, nullptr);
            return 0;
        // WM_CLOSE reaches DefWindowProcW, which destroys the window; without this quit the
        // message loop would wait on and Finish would find the process still running.
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The program whose window fills the screen between the task bar and the menu bar.
int MenuOwnerProgram(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    Program().instance = instance;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &OwnerProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = L"MenuOwner";
    RegisterClassW(&windowClass);
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    HWND window = CreateWindowExW(0, L"MenuOwner", L"Owner", WS_VISIBLE, area.left, area.top, area.right - area.left,
                                  area.bottom - area.top, nullptr, nullptr, instance, nullptr);
    if (Program().created) Program().created(window);
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error, so the comparison ends the loop on
    // both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (IsWindow(window)) DestroyWindow(window);  // a quit from elsewhere ends the loop first
    UnregisterClassW(L"MenuOwner", instance);
    return static_cast<int>(message.wParam);
}

}  // namespace

MenuProgram& Program() {
    static MenuProgram program;
    return program;
}

std::vector<UINT> MenuProgram::Commands() const {
    std::vector<UINT> commands;
    // The command id is the low word of wParam, so an id above 65535 would come out cut: 70000
    // would read as 4464.
    for (const MenuMessage& message : received)
        if (message.message == WM_COMMAND) commands.push_back(LOWORD(message.wParam));
    return commands;
}

std::vector<MenuMessage> MenuProgram::Only(UINT wanted) const {
    std::vector<MenuMessage> found;
    for (const MenuMessage& message : received)
        if (message.message == wanted) found.push_back(message);
    return found;
}

void MenuFixture::Start(const std::string& profileName) {
    std::string error;
    sim::Profile profile;
    ASSERT_TRUE(profile.Load(sim::Device::ProfilesFolder() + "/" + profileName, &error)) << error;
    // Destroys the previous device before the next is built; the assignment alone would build the
    // new one while the old still lived.
    device.reset();
    device = std::make_unique<sim::Device>();
    ASSERT_TRUE(device->Boot(profile, TestDeviceFolder("menus"), true, &error)) << error;
    sim::Device::RegisterProgram(L"menuowner", &MenuOwnerProgram);
    sim::Device::RegisterProgramResources(L"menuowner", MORVIK_TEST_MENUS_RES_PATH);
    device->InstallProgram(L"\\Windows\\menuowner.exe", L"menuowner");
    device->RunFor(1000);
    process = device->Start(L"\\Windows\\menuowner.exe");
    device->RunFor(200);
    device->Call([&] { owner = FindWindowW(L"MenuOwner", nullptr); });
    ASSERT_NE(owner, nullptr);
}

void MenuFixture::Open(sim::Ms runMs) {
    // Posted rather than sent, so the call returns at once even though `open` may stay inside a
    // menu.
    device->Call([&] { PostMessageW(owner, WM_APP, 0, 0); });
    device->RunFor(runMs);
}

sim::user::ShownMenuItem MenuFixture::Item(const std::wstring& text) const {
    std::vector<sim::user::ShownMenuItem> found;
    std::string shown;
    for (const auto& item : Shown()) {
        if (item.text == text) found.push_back(item);
        shown += " \"" + sim::Narrow(item.text) + "\"";
    }
    // A failed count is recorded but doesn't stop the test: the caller gets the first match, or a
    // default item when there is none.
    EXPECT_EQ(found.size(), 1u) << "items shown:" << shown << " looking for \"" << sim::Narrow(text) << "\"";
    return found.empty() ? sim::user::ShownMenuItem{} : found.front();
}

void MenuFixture::TapItem(const std::wstring& text) {
    RECT r = Item(text).rect;
    device->Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    device->RunFor(20);
}

void MenuFixture::Type(BYTE key, sim::Ms afterMs) {
    device->TypeKey(key);
    device->RunFor(afterMs);
}

size_t MenuFixture::Count(const std::string& text) const {
    size_t count = 0;
    // Counts journal lines, so a line that holds the text twice adds one.
    for (const auto& line : device->journal.Since())
        if (line.find(text) != std::string::npos) ++count;
    return count;
}

void MenuFixture::Finish() {
    device->Call([&] { PostMessageW(owner, WM_CLOSE, 0, 0); });
    device->RunFor(100);
    EXPECT_FALSE(device->Running(process));
    EXPECT_EQ(device->Unmodelled(), 0) << device->journal.Text();
    EXPECT_TRUE(device->Leaks().empty()) << device->journal.Text();
}
