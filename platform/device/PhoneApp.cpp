// The phone application (cprog.exe) of a phone device: a hidden window of class
// "MSCProg" that holds the Talk and End buttons as its hot keys, as the
// device's phone program does. End while a call exists hangs it up; Talk
// answers a ringing call. Talk with no call brings the dialer up; End with no
// call takes a shown dialer down and otherwise does nothing visible. Other
// programs emulate End by posting WM_HOTKEY id 0 with VK_TEND to the window.
// From Windows Mobile 5 on it also holds the speakerphone key (VK_F16), which
// switches the speakerphone.
#include <algorithm>

#include "comm/TelephonyState.h"
#include "device/DeviceIcons.h"
#include "device/DeviceInfo.h"
#include "device/Programs.h"
#include "device/ScreenPaint.h"
#include "device/SoundState.h"
#include "sim/Device.h"

namespace sim::device {

namespace {
const WCHAR kPhoneClass[] = L"MSCProg";
const WCHAR kPhoneTitle[] = L"Phone";
const int kEndHotKey = 0;  // the id programs post End with
const int kTalkHotKey = 1;
const int kSpeakerphoneHotKey = 2;  // Windows Mobile 5 and later: VK_F16 switches the speakerphone

struct PhoneRun {
    bool talkDown = false;
    bool endDown = false;
};
ProcessLocal<PhoneRun> g_phone;

void OnButton(HWND window, BYTE key, bool down) {
    PhoneRun& run = *g_phone;
    bool& held = key == VK_TTALK ? run.talkDown : run.endDown;
    bool first = down && !held;
    held = down;
    if (!first) return;
    if (key == VK_TEND && comm::PhoneHangUp(Dev())) return;
    if (key == VK_TTALK && comm::PhoneAnswer(Dev())) return;
    if (key == VK_TTALK) {
        if (!IsWindowVisible(window)) {
            Dev().Log("phone-dialer", "state=shown");
            ShowWindow(window, SW_SHOW);
        }
        SetForegroundWindow(window);
    } else if (key == VK_TEND && IsWindowVisible(window)) {
        Dev().Log("phone-dialer", "state=hidden");
        ShowWindow(window, SW_HIDE);
    }
}

// The dialer: the number field under the title and the twelve keys.
void PaintDialer(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // The dialer fills the screen; its page lies between the task bar and the menu bar.
    RECT place, area = WorkArea(Dev());
    GetWindowRect(window, &place);
    area = RECT{area.left - place.left, area.top - place.top, area.right - place.left, area.bottom - place.top};
    const std::wstring field[] = {L"Enter a number"};
    PaintPage(dc, area, kPhoneTitle, field, 1);
    const WCHAR* const keys[] = {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"*", L"0", L"#"};
    int line = LineHeight(dc), gap = Scaled(4);
    int top = area.top + 3 * line, width = (area.right - area.left - 4 * gap) / 3;
    int height = std::min(line + Scaled(8), (area.bottom - top - 4 * gap) / 4);
    for (int i = 0; i < 12; ++i) {
        int x = area.left + gap + (i % 3) * (width + gap), y = top + (i / 3) * (height + gap);
        RECT key = {x, y, x + width, y + height};
        DrawFrameControl(dc, &key, DFC_BUTTON, DFCS_BUTTONPUSH);
        DrawLine(dc, key, keys[i], COLOR_BTNTEXT, DT_CENTER | DT_VCENTER, true);
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK PhoneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOTKEY) {
        Dev().Log("phone-key", HotKeyFields(wParam, lParam));
        BYTE key = static_cast<BYTE>(HIWORD(lParam));
        if (key == VK_TTALK || key == VK_TEND) OnButton(window, key, (LOWORD(lParam) & MOD_KEYUP) == 0);
        if (key == VK_F16 && (LOWORD(lParam) & MOD_KEYUP) == 0) SpeakerphoneKey(Dev());
        return 0;
    }
    if (IsKeyMessage(message)) {
        Dev().Log("phone-key", KeyFields(message, wParam, lParam));
        BYTE key = static_cast<BYTE>(wParam);
        if (key == VK_TTALK || key == VK_TEND) OnButton(window, key, message == WM_KEYDOWN || message == WM_SYSKEYDOWN);
        return 0;
    }
    if (message == WM_CLOSE) {
        // The phone program stays resident; closing only hides the dialer.
        ShowWindow(window, SW_HIDE);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_PAINT) {
        PaintDialer(window);
        return 0;
    }
    if (message == WM_SETTINGCHANGE && wParam == SETTINGCHANGE_RESET) {
        // The dialer fills the screen, turned or not.
        ScreenSize screen = Screen(Dev());
        SetWindowPos(window, nullptr, 0, 0, screen.width, screen.height, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

int PhoneMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    if (FindWindowW(kPhoneClass, nullptr) != nullptr) return 0;  // one phone program per device
    // The phone's icon is its class's (device/DeviceIcons.cpp).
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &PhoneProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCE(kProgramIcon));
    windowClass.lpszClassName = kPhoneClass;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    if (RegisterClassW(&windowClass) == 0) {
        if (windowClass.hIcon != nullptr) DestroyIcon(windowClass.hIcon);
        return 1;
    }
    HWND window = CreateWindowExW(0, kPhoneClass, kPhoneTitle, 0, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                                  nullptr, instance, nullptr);
    if (window == nullptr) {
        UnregisterClassW(kPhoneClass, instance);
        if (windowClass.hIcon != nullptr) DestroyIcon(windowClass.hIcon);
        return 1;
    }
    RegisterHotKey(window, kEndHotKey, MOD_KEYUP, VK_TEND);
    RegisterHotKey(window, kTalkHotKey, MOD_KEYUP, VK_TTALK);
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof version;
    bool speakerphoneKey = GetVersionExW(&version) && version.dwMajorVersion >= 5;
    if (speakerphoneKey) RegisterHotKey(window, kSpeakerphoneHotKey, MOD_KEYUP, VK_F16);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (IsWindow(window)) {
        UnregisterHotKey(window, kEndHotKey);
        UnregisterHotKey(window, kTalkHotKey);
        if (speakerphoneKey) UnregisterHotKey(window, kSpeakerphoneHotKey);
        DestroyWindow(window);
    }
    UnregisterClassW(kPhoneClass, instance);
    if (windowClass.hIcon != nullptr) DestroyIcon(windowClass.hIcon);
    return static_cast<int>(message.wParam);
}

}  // namespace sim::device
