// A message box's window. It is a popup of the system's class "Dialog" in
// the process that asked, owned by the owner's top-level window, and topmost
// when the box says so (MB_TOPMOST, MB_SYSTEMMODAL). Shown, it takes the
// foreground and the focus, so keys reach it and not the program behind.
// Its buttons are rectangles it hit-tests itself: the pen goes down and up
// on the same button to choose it, as a push button would want.
#include <algorithm>

#include "sim/Device.h"
#include "user/MessageBoxWindow.h"
#include "user/UserInternal.h"

namespace sim::user {

namespace {

constexpr const wchar_t* kClassName = L"Dialog";

MessageBoxState* BoxOf(HWND window) {
    for (auto& box : State().boxes)
        if (box->window == window) return box.get();
    return nullptr;
}

int ButtonAt(const MessageBoxState& box, LPARAM point) {
    POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    const auto& buttons = box.layout.buttons;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const RECT& r = buttons[i];
        if (at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom) return static_cast<int>(i);
    }
    return -1;
}

void Press(HWND window, MessageBoxState& box, int button) {
    if (box.pressed == button) return;
    box.pressed = button;
    InvalidateRect(window, nullptr, FALSE);
}

void OnKey(MessageBoxState& box, WPARAM key) {
    int answer = 0;
    if (key == VK_RETURN) answer = DefaultAnswer(box);
    if (key == VK_ESCAPE) answer = EscapeAnswer(box);
    if (answer != 0) Answer(Dev(), box, answer);
}

void OnPenUp(HWND window, MessageBoxState& box, LPARAM point) {
    int pressed = box.pressed;
    if (GetCapture() == window) ReleaseCapture();
    Press(window, box, -1);
    if (pressed >= 0 && ButtonAt(box, point) == pressed) Answer(Dev(), box, box.buttons[pressed]);
}

void Paint(HWND window, const MessageBoxState& box) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    PaintMessageBox(dc, box);
    EndPaint(window, &paint);
}

LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageBoxState* box = BoxOf(window);
    if (box == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        Paint(window, *box);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the picture covers the whole window
    case WM_KEYDOWN:
        OnKey(*box, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        Press(window, *box, ButtonAt(*box, lParam));
        if (box->pressed >= 0) SetCapture(window);
        return 0;
    case WM_MOUSEMOVE:
        return 0;
    case WM_LBUTTONUP:
        OnPenUp(window, *box, lParam);
        return 0;
    case WM_CLOSE:
        // The box closes only with an answer; closing it is Escape.
        if (int answer = EscapeAnswer(*box)) Answer(Dev(), *box, answer);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void RegisterBoxClass() {
    for (auto& windowClass : State().classes)
        if (windowClass->process == nullptr && windowClass->name == kClassName) return;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &BoxProc;
    windowClass.lpszClassName = kClassName;
    RegisterSystemClass(windowClass);
}

LPCWSTR IconName(UINT type) {
    switch (type & 0xF0u) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

void LayOut(MessageBoxState& box) {
    HDC screen = GetDC(nullptr);
    box.layout = LayOutMessageBox(screen, box);
    if (screen != nullptr) ReleaseDC(nullptr, screen);
}

}  // namespace

int DefaultAnswer(const MessageBoxState& box) {
    if (box.buttons.empty()) return 0;
    size_t index = (box.type & 0x0F00u) >> 8;
    return box.buttons[index < box.buttons.size() ? index : 0];
}

int EscapeAnswer(const MessageBoxState& box) {
    if (std::find(box.buttons.begin(), box.buttons.end(), IDCANCEL) != box.buttons.end()) return IDCANCEL;
    if (box.buttons == std::vector<int>{IDOK}) return IDOK;
    return 0;
}

HWND CreateMessageBoxWindow(MessageBoxState& box, HWND owner) {
    RegisterBoxClass();
    if (LPCWSTR name = IconName(box.type)) box.icon = LoadIconW(nullptr, name);
    LayOut(box);
    int width = box.layout.size.cx, height = box.layout.size.cy;
    int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    DWORD exStyle = (box.type & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0;
    HWND window = CreateWindowExW(exStyle, kClassName, box.caption.c_str(), WS_POPUP, x, y, width, height, owner,
                                  nullptr, nullptr, nullptr);
    if (window == nullptr) return nullptr;
    box.window = window;
    ShowWindow(window, SW_SHOW);
    return window;
}

void DestroyMessageBoxWindow(MessageBoxState& box) {
    if (box.window != nullptr && FindWindowRecord(box.window) != nullptr) DestroyWindow(box.window);
    box.window = nullptr;
    box.icon = nullptr;  // the system's icon, shared: never destroyed
}

}  // namespace sim::user
