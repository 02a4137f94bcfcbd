/*
 * Shows a title and the current step while the owning thread is too busy to pump messages. The
 * constructor stores the title and opens a window over the work area; Show stores the step and
 * forces a paint, in which InstallerProc reads both from g_text. That text belongs to no
 * particular window, so a second InstallerWindow in the process would overwrite the first one's
 * title.
 */
#include "device/InstallerWindow.h"

#include "device/DeviceInfo.h"
#include "device/ScreenPaint.h"
#include "sim/Device.h"

namespace sim::device {

namespace {

constexpr const wchar_t* kClass = L"InstallerWnd";

struct InstallerText {
    std::wstring title, step;
};
ProcessLocal<InstallerText> g_text;

LRESULT CALLBACK InstallerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    std::wstring lines[2] = {g_text->step, L""};
    PaintPage(dc, client, g_text->title, lines, 2);
    EndPaint(window, &paint);
    return 0;
}

}  // namespace

InstallerWindow::InstallerWindow(HINSTANCE instance, const std::wstring& title) : instance_(instance) {
    g_text->title = title;
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = &InstallerProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClass;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&windowClass);
    RECT area = WorkArea(Dev());
    window_ = CreateWindowExW(0, kClass, title.c_str(), WS_VISIBLE, area.left, area.top, area.right - area.left,
                              area.bottom - area.top, nullptr, nullptr, instance, nullptr);
    if (window_ != nullptr) SetForegroundWindow(window_);
}

InstallerWindow::~InstallerWindow() {
    // The window goes first, since a class cannot be unregistered while a window of it exists.
    if (window_ != nullptr) DestroyWindow(window_);
    UnregisterClassW(kClass, instance_);
}

void InstallerWindow::Show(const std::wstring& step) {
    g_text->step = step;
    if (window_ == nullptr) return;
    InvalidateRect(window_, nullptr, TRUE);
    // Sends WM_PAINT directly, without waiting for a message loop.
    UpdateWindow(window_);
}

}  // namespace sim::device
