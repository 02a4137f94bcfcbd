// The shell (shell32.exe): the desktop window at the bottom of the z-order and
// the task bar ("HHTaskBar" on a Pocket PC, "Tray" titled "Tray" on a
// Smartphone). As the device's shell does, it holds the device's buttons as
// hot keys of its task bar window: the application buttons (with the Windows
// key, as the keyboard driver sends them), the volume keys and the soft keys.
// Programs emulate the shell's keys by posting WM_HOTKEY or key messages to
// the task bar window; both are handled the same way.
#include <vector>

#include "device/DeviceInfo.h"
#include "device/Programs.h"
#include "kernel/Image.h"
#include "shell/MenuBar.h"
#include "shell/ShellPaint.h"
#include "shell/ShellState.h"
#include "sim/Device.h"
#include "sim/Text.h"
#include "user/Painting.h"

namespace sim::shell {

namespace {
const WCHAR kDesktopClass[] = L"DesktopExplorerWindow";
const WCHAR kDesktopTitle[] = L"Desktop";
const WCHAR kPocketPcTaskBarClass[] = L"HHTaskBar";
const WCHAR kSmartphoneTrayClass[] = L"Tray";

struct ShellHotKey {
    int id;
    UINT modifiers;  // MOD_KEYUP is added to every registration
    BYTE key;
};

// The shell's hot-key ids are the ones programs post to emulate its keys.
const ShellHotKey kPocketPcKeys[] = {
    {0x70, 0, VK_TSOFT1},   {0x71, 0, VK_TSOFT2},       {2, 0, VK_TVOLUMEUP},
    {3, 0, VK_TVOLUMEDOWN}, {4, MOD_WIN, VK_TVOLUMEUP},
};
const ShellHotKey kSmartphoneKeys[] = {
    {0, 0, VK_TSOFT1},
    {1, 0, VK_TSOFT2},
    {3, 0, VK_TVOLUMEUP},
    {4, 0, VK_TVOLUMEDOWN},
};
const int kApplicationButtons = 6;  // VK_APP1 to VK_APP6, ids 0x40C1 to 0x40C6

struct ShellRun {
    HWND desktop = nullptr;
    HWND taskBar = nullptr;
    std::vector<ShellHotKey> hotKeys;
    bool down[256] = {};
    bool windowsKeyPosted = false;  // VK_LWIN down among the key messages posted to the task bar
    bool donePressed = false;       // the pen went down on the task bar's "ok"
};
ProcessLocal<ShellRun> g_shell;

ShellState& State() { return *Dev().shell; }

std::string ButtonCode(int code) { return Hex(static_cast<DWORD>(code), 4); }

// The program an application button is registered to start: the default value
// of HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shell\Keys\<code>.
bool RegisteredProgram(int code, std::wstring* program) {
    WCHAR path[64];
    wsprintfW(path, L"SOFTWARE\\Microsoft\\Shell\\Keys\\%04X", code);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    BYTE data[2 * MAX_PATH + 2] = {};
    DWORD size = sizeof data - 2;
    DWORD type = 0;
    LONG result = RegQueryValueExW(key, nullptr, nullptr, &type, data, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    // Registry strings are UTF-16LE bytes.
    program->clear();
    for (DWORD i = 0; i + 1 < size; i += 2) {
        WCHAR unit = static_cast<WCHAR>(data[i] | (data[i + 1] << 8));
        if (unit == 0) break;
        program->push_back(unit);
    }
    if (program->size() >= 2 && program->front() == L'"') {
        size_t close = program->find(L'"', 1);
        *program = program->substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1);
    }
    return !program->empty();
}

struct WindowSearch {
    DWORD processId;
    HWND visible;  // the frontmost shown window of the process
    HWND any;      // else its frontmost window (a minimised one)
};

BOOL CALLBACK FindProcessWindow(HWND window, LPARAM param) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId) return TRUE;
    if (search->any == nullptr) search->any = window;
    if (!IsWindowVisible(window)) return TRUE;
    search->visible = window;
    return FALSE;
}

// A live process started from that program file, or 0.
DWORD RunningProcess(const std::wstring& program) {
    Device& device = Dev();
    std::wstring full = ResolveProgramPath(device, program);
    for (auto& [id, process] : device.processes)
        if (!process->ended && !process->exiting && SameNoCase(process->imagePath, full)) return id;
    return 0;
}

void ApplicationButton(int number) {
    int code = 0x40C0 + number;
    std::wstring program;
    if (!RegisteredProgram(code, &program)) {
        Dev().Log("shell-button", "code=" + ButtonCode(code) + " action=none");
        return;
    }
    std::string fields = "code=" + ButtonCode(code) + " program=" + Quote(program);
    if (DWORD running = RunningProcess(program)) {
        WindowSearch search = {running, nullptr, nullptr};
        EnumWindows(&FindProcessWindow, reinterpret_cast<LPARAM>(&search));
        HWND window = search.visible != nullptr ? search.visible : search.any;
        if (window != nullptr) {
            Dev().Log("shell-button", fields + " action=activate");
            if (!IsWindowVisible(window)) ShowWindow(window, SW_RESTORE);
            SetForegroundWindow(window);
            return;
        }
    }
    Dev().Log("shell-button", fields + " action=start");
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &started)) {
        Dev().Log("shell-button",
                  "code=" + ButtonCode(code) + " action=failed error=" + std::to_string(GetLastError()));
        return;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
}

void Volume(int step) {
    ShellState& state = State();
    int level = state.volume + step;
    if (level < 0) level = 0;
    if (level > state.volumeMaximum) level = state.volumeMaximum;
    state.volume = level;
    Dev().Log("volume", "level=" + std::to_string(level));
}

// One report of a button, from a hot key or a posted key message. Volume
// repeats while held, as the device's does; the other buttons act once.
void Button(BYTE key, UINT modifiers, bool down) {
    ShellRun& run = *g_shell;
    // A press is a repeat only while the button is really held: a press that
    // a program posts always counts, and a lost release cannot block the next.
    bool repeat = down && run.down[key] && (GetAsyncKeyState(key) & 0x8000) != 0;
    bool first = down && !repeat;
    run.down[key] = down;
    if (!down) return;
    bool windows = (modifiers & MOD_WIN) != 0;
    if (key >= VK_APP1 && key < VK_APP1 + kApplicationButtons) {
        if (first) ApplicationButton(key - VK_APP1 + 1);
    } else if ((key == VK_TVOLUMEUP || key == VK_TVOLUMEDOWN) && !windows) {
        Volume(key == VK_TVOLUMEUP ? 1 : -1);
    } else if ((key == VK_TSOFT1 || key == VK_TSOFT2) && first) {
        Dev().Log("shell-softkey", key == VK_TSOFT1 ? "key=left" : "key=right");
        // The soft keys belong to the menu bar of the window in front.
        SoftKeyToMenuBar(Dev(), GetForegroundWindow(), key == VK_TSOFT1 ? 0 : 1);
    }
}

void OnKeyMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    ShellRun& run = *g_shell;
    BYTE key = static_cast<BYTE>(wParam);
    bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    if (key == VK_LWIN) {
        run.windowsKeyPosted = down;
        return;
    }
    Button(key, run.windowsKeyPosted ? MOD_WIN : 0, down);
}

void Paint(HWND window, void (*painter)(HWND, HDC, bool)) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    painter(window, dc, device::IsSmartphone(Dev()));
    EndPaint(window, &paint);
}

// The shell's windows at the screen's size, after a turn of the screen: the
// task bar across the top, the desktop (its soft-key bar at the bottom) under
// everything.
void LayOut() {
    const ShellRun& run = *g_shell;
    Device& device = Dev();
    device::ScreenSize screen = device::Screen(device);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (run.desktop != nullptr) SetWindowPos(run.desktop, nullptr, 0, 0, screen.width, screen.height, flags);
    if (run.taskBar != nullptr)
        SetWindowPos(run.taskBar, nullptr, 0, 0, screen.width, device::TaskBarHeight(device), flags);
}

// The "ok" of the window in front: down and up on it sends that window IDOK.
void OnTaskBarPen(HWND taskBar, UINT message, LPARAM lParam) {
    ShellRun& run = *g_shell;
    bool smartphone = device::IsSmartphone(Dev());
    HDC dc = GetDC(nullptr);
    RECT done = DonePlace(taskBar, dc, smartphone);
    ReleaseDC(nullptr, dc);
    POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    bool onDone = at.x >= done.left && at.x < done.right && at.y >= done.top && at.y < done.bottom;
    if (message == WM_LBUTTONDOWN) {
        run.donePressed = onDone;
        return;
    }
    bool pressed = run.donePressed;
    run.donePressed = false;
    HWND target = DoneWindow(smartphone);
    if (!pressed || !onDone || target == nullptr) return;
    Dev().Log("shell-done", user::DescribeWindow(target));
    PostMessageW(target, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
}

LRESULT CALLBACK TaskBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOTKEY) {
        Dev().Log("shell-hotkey", device::HotKeyFields(wParam, lParam));
        UINT modifiers = LOWORD(lParam);
        Button(static_cast<BYTE>(HIWORD(lParam)), modifiers, (modifiers & MOD_KEYUP) == 0);
        return 0;
    }
    if (device::IsKeyMessage(message)) {
        Dev().Log("shell-key", "to=taskbar " + device::KeyFields(message, wParam, lParam));
        OnKeyMessage(message, wParam, lParam);
        return 0;
    }
    if (message == WM_PAINT) {
        Paint(window, &PaintTaskBar);
        return 0;
    }
    if (message == WM_TIMER) {
        OnClockTimer(window, wParam);
        // The Smartphone's home screen shows the time too.
        if (device::IsSmartphone(Dev()) && g_shell->desktop != nullptr) InvalidateRect(g_shell->desktop, nullptr, FALSE);
        return 0;
    }
    if (message == WM_DISPLAYCHANGE) {
        LayOut();
        return 0;
    }
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
        OnTaskBarPen(window, message, lParam);
        return 0;
    }
    if (message == WM_CLOSE) return 0;  // the shell's windows stay
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK DesktopProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (device::IsKeyMessage(message)) {
        // Keys reach the desktop when it is the foreground window; it only notes them.
        Dev().Log("shell-key", "to=desktop " + device::KeyFields(message, wParam, lParam));
        return 0;
    }
    if (message == WM_PAINT) {
        Paint(window, &PaintDesktop);
        return 0;
    }
    if (message == WM_CLOSE) return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

bool Register(const WCHAR* className, WNDPROC procedure, HINSTANCE instance) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    return RegisterClassW(&windowClass) != 0;
}
}  // namespace

int ShellMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    Device& device = Dev();
    if (FindWindowW(kDesktopClass, nullptr) != nullptr) return 0;  // one shell per device
    bool smartphone = device::IsSmartphone(device);
    const WCHAR* taskBarClass = smartphone ? kSmartphoneTrayClass : kPocketPcTaskBarClass;
    const WCHAR* taskBarTitle = smartphone ? L"Tray" : L"";
    if (!Register(kDesktopClass, &DesktopProc, instance)) return 1;
    if (!Register(taskBarClass, &TaskBarProc, instance)) {
        UnregisterClassW(kDesktopClass, instance);
        return 1;
    }
    ShellRun& run = *g_shell;
    device::ScreenSize screen = device::Screen(device);
    run.desktop = CreateWindowExW(0, kDesktopClass, kDesktopTitle, WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, screen.width,
                                  screen.height, nullptr, nullptr, instance, nullptr);
    run.taskBar = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, taskBarClass, taskBarTitle, WS_VISIBLE, 0, 0,
                                  screen.width, device::TaskBarHeight(device), nullptr, nullptr, instance, nullptr);
    State().taskBar = run.taskBar;
    if (run.desktop != nullptr) {
        SetWindowPos(run.desktop, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetForegroundWindow(run.desktop);
    }
    // The task bar's title and the desktop's soft keys follow the foreground window.
    for (HWND window : {run.desktop, run.taskBar})
        if (window != nullptr) user::WatchForeground(window);
    if (run.taskBar != nullptr) {
        user::AttachControl<TaskBarTexts>(run.taskBar);
        StartClock(run.taskBar);
        if (smartphone)
            run.hotKeys.assign(std::begin(kSmartphoneKeys), std::end(kSmartphoneKeys));
        else
            run.hotKeys.assign(std::begin(kPocketPcKeys), std::end(kPocketPcKeys));
        for (int i = 0; i < kApplicationButtons; ++i)
            run.hotKeys.push_back({0x40C1 + i, MOD_WIN, static_cast<BYTE>(VK_APP1 + i)});
        for (const ShellHotKey& hotKey : run.hotKeys)
            RegisterHotKey(run.taskBar, hotKey.id, hotKey.modifiers | MOD_KEYUP, hotKey.key);
    }
    MSG message = {};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (run.taskBar != nullptr && IsWindow(run.taskBar)) {
        for (const ShellHotKey& hotKey : run.hotKeys) UnregisterHotKey(run.taskBar, hotKey.id);
        DestroyWindow(run.taskBar);
    }
    if (run.desktop != nullptr && IsWindow(run.desktop)) DestroyWindow(run.desktop);
    UnregisterClassW(taskBarClass, instance);
    UnregisterClassW(kDesktopClass, instance);
    return static_cast<int>(message.wParam);
}

}  // namespace sim::shell
