// Ordinary applications of the device (Calendar, Contacts, Notes): one
// top-level window each, with a class, a title and an icon, that comes to the
// foreground when the program starts, journals the keys and characters it
// receives and closes on WM_CLOSE with exit code 0. A second start brings the
// running one to the front, as the device's applications do.
//
// Each shows its icon (device/DeviceIcons.cpp) in one of the ways a task
// list looks for one: Calendar gives its window the icon (WM_SETICON),
// Contacts gives it to its class, and Notes to neither, so that only its
// program file's icon shows it.
#include "device/DeviceIcons.h"
#include "device/DeviceInfo.h"
#include "device/Programs.h"
#include "device/ScreenPaint.h"
#include "sim/Device.h"

namespace sim::device {

namespace {
enum class IconPlace { Window, Class, FileOnly };

constexpr int kContentLines = 4;

struct Application {
    const WCHAR* className;
    const WCHAR* title;
    IconPlace icon;
    const WCHAR* content[kContentLines];  // what the window shows under its title
};

const Application kApplications[] = {
    {L"CalendarWnd", L"Calendar", IconPlace::Window, {L"8:00", L"9:00   Team meeting", L"10:00", L"11:00"}},
    {L"ContactsWnd", L"Contacts", IconPlace::Class,
     {L"Anna Berg   555-0101", L"Carl Dahl   555-0123", L"Eva Falk   555-0188", L"Tap New to add a contact."}},
    {L"NotesWnd", L"Notes", IconPlace::FileOnly,
     {L"Shopping list   6/1/08", L"Meeting notes   5/28/08", L"Ideas   5/20/08", L""}},
};

void Paint(const Application& application, HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    std::wstring lines[kContentLines];
    for (int i = 0; i < kContentLines; ++i) lines[i] = application.content[i];
    PaintPage(dc, client, application.title, lines, kContentLines);
    EndPaint(window, &paint);
}

HICON LoadOwnIcon(HINSTANCE instance) { return LoadIconW(instance, MAKEINTRESOURCE(kProgramIcon)); }

// The modifier keys as the messages this application got say they are: the
// key state that belongs with each message, whatever the keyboard does later.
struct ModifierState {
    bool down[256] = {};
};
ProcessLocal<ModifierState> g_modifiers;

void Track(UINT message, WPARAM wParam) {
    g_modifiers->down[wParam & 0xFF] = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

std::string Modifiers() {
    const ModifierState& state = *g_modifiers;
    std::string names;
    auto add = [&](int key, const char* name) {
        if (state.down[key]) names += std::string(names.empty() ? "" : "+") + name;
    };
    add(VK_CONTROL, "ctrl");
    add(VK_MENU, "alt");
    add(VK_SHIFT, "shift");
    add(VK_LWIN, "win");
    return names.empty() ? "" : " mods=" + names;
}

void FitWorkArea(HWND window) {
    RECT area = WorkArea(Dev());
    SetWindowPos(window, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT Handle(const Application& application, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsKeyMessage(message)) {
        Track(message, wParam);
        Dev().Log("app-key", KeyFields(message, wParam, lParam) + Modifiers());
        return 0;
    }
    switch (message) {
        case WM_CHAR:
            Dev().Log("app-char", "code=" + Hex(static_cast<DWORD>(wParam), 4) + Modifiers());
            return 0;
        case WM_CLOSE:
            Dev().Log("app-close", "title=" + Quote(std::wstring_view(application.title)));
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_PAINT:
            Paint(application, window);
            return 0;
        case WM_SETTINGCHANGE:
            // Maximised to the work area, they follow it when the screen turns.
            if (wParam == SETTINGCHANGE_RESET) FitWorkArea(window);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

template <int N>
LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Handle(kApplications[N], window, message, wParam, lParam);
}

int Run(const Application& application, WNDPROC procedure, HINSTANCE instance) {
    HWND running = FindWindowW(application.className, nullptr);
    if (running != nullptr) {
        if (!IsWindowVisible(running)) ShowWindow(running, SW_RESTORE);
        SetForegroundWindow(running);
        return 0;
    }
    HICON icon = application.icon == IconPlace::FileOnly ? nullptr : LoadOwnIcon(instance);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    if (application.icon == IconPlace::Class) windowClass.hIcon = icon;
    windowClass.lpszClassName = application.className;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    if (RegisterClassW(&windowClass) == 0) {
        if (icon != nullptr) DestroyIcon(icon);
        return 1;
    }
    RECT area = WorkArea(Dev());
    HWND window = CreateWindowExW(0, application.className, application.title, WS_VISIBLE, area.left, area.top,
                                  area.right - area.left, area.bottom - area.top, nullptr, nullptr, instance, nullptr);
    MSG message = {};
    if (window != nullptr) {
        if (application.icon == IconPlace::Window)
            SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SetForegroundWindow(window);
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (IsWindow(window)) DestroyWindow(window);
    }
    UnregisterClassW(application.className, instance);
    // The window and the class only borrowed the icon.
    if (icon != nullptr) DestroyIcon(icon);
    return window != nullptr ? static_cast<int>(message.wParam) : 1;
}
}  // namespace

int CalendarMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    return Run(kApplications[0], &ApplicationProc<0>, instance);
}

int ContactsMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    return Run(kApplications[1], &ApplicationProc<1>, instance);
}

int NotesMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    return Run(kApplications[2], &ApplicationProc<2>, instance);
}

}  // namespace sim::device
