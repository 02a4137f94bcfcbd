// The task bar: on a Pocket PC the start flag, the title of the foreground
// window ("Start" while the Today screen is in front), the clock and, when
// the window in front asked for it (SHInitDialog, SHDoneButton), its "ok";
// on a Smartphone the tray, with the title and the clock.
#include <string>

#include "device/ScreenPaint.h"
#include "shell/ShellPaint.h"
#include "sim/Device.h"

namespace sim::shell {

namespace {

const UINT_PTR kClockTimer = 0x51;
const wchar_t kDone[] = L"ok";

// The flag of the start button: four squares, two over two.
void PaintStartFlag(HDC dc, int left, int top, int square, int gap) {
    const COLORREF colors[] = {RGB(0xF2, 0x50, 0x22), RGB(0x7F, 0xBA, 0x00), RGB(0x00, 0xA4, 0xEF),
                               RGB(0xFF, 0xB9, 0x00)};
    for (int i = 0; i < 4; ++i) {
        int x = left + (i % 2) * (square + gap), y = top + (i / 2) * (square + gap);
        RECT box = {x, y, x + square, y + square};
        HBRUSH brush = CreateSolidBrush(colors[i]);
        FillRect(dc, &box, brush);
        DeleteObject(brush);
    }
}

// The foreground window's title; for the desktop or none "Start" beside the
// Pocket PC's flag, "Home" on a Smartphone.
std::wstring ForegroundTitle(HWND taskBar, bool smartphone) {
    HWND foreground = GetForegroundWindow();
    WCHAR className[64] = {};
    if (foreground != nullptr) GetClassNameW(foreground, className, 64);
    if (foreground == nullptr || foreground == taskBar || std::wstring(className) == L"DesktopExplorerWindow")
        return smartphone ? L"Home" : L"Start";
    WCHAR title[128] = {};
    GetWindowTextW(foreground, title, 128);
    return title;
}

int MsToNextMinute() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return 60000 - (now.wSecond * 1000 + now.wMilliseconds);
}

}  // namespace

HWND DoneWindow(bool smartphone) {
    HWND foreground = GetForegroundWindow();
    if (smartphone || foreground == nullptr) return nullptr;
    return (GetWindowLongW(foreground, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN) ? foreground : nullptr;
}

RECT DonePlace(HWND taskBar, HDC dc, bool smartphone) {
    if (DoneWindow(smartphone) == nullptr) return RECT{0, 0, 0, 0};
    RECT bar;
    GetClientRect(taskBar, &bar);
    SIZE text = {};
    GetTextExtentPoint32W(dc, kDone, 2, &text);
    int inset = device::Scaled(3), width = text.cx + device::Scaled(14);
    return RECT{bar.right - inset - width, bar.top + inset, bar.right - inset, bar.bottom - inset};
}

void PaintTaskBar(HWND taskBar, HDC dc, bool smartphone) {
    RECT bar;
    GetClientRect(taskBar, &bar);
    device::FillSystem(dc, bar, COLOR_ACTIVECAPTION);
    int margin = device::Scaled(4);
    RECT done = DonePlace(taskBar, dc, smartphone);
    if (done.right > done.left) {
        // The window in front's "ok": a lighter button with the word in bold.
        device::FillSystem(dc, done, COLOR_GRADIENTACTIVECAPTION);
        device::DrawLine(dc, done, kDone, COLOR_CAPTIONTEXT, DT_CENTER | DT_VCENTER, true);
        bar.right = done.left;
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::wstring clock = device::ClockText(now);
    SIZE clockSize = {};
    GetTextExtentPoint32W(dc, clock.c_str(), static_cast<int>(clock.size()), &clockSize);
    RECT clockBox = {bar.right - margin - clockSize.cx, bar.top, bar.right - margin, bar.bottom};
    device::DrawLine(dc, clockBox, clock, COLOR_CAPTIONTEXT, DT_RIGHT | DT_VCENTER);
    int titleLeft = margin;
    if (!smartphone) {
        int square = device::Scaled(7), gap = device::Scaled(1);
        PaintStartFlag(dc, margin, (bar.bottom - 2 * square - gap) / 2, square, gap);
        titleLeft = margin * 2 + 2 * square + gap;
    }
    RECT titleBox = {titleLeft, bar.top, clockBox.left - margin, bar.bottom};
    std::wstring title = ForegroundTitle(taskBar, smartphone);
    device::DrawLine(dc, titleBox, title, COLOR_CAPTIONTEXT, DT_LEFT | DT_VCENTER, true);
    if (TaskBarTexts* texts = user::ControlOf<TaskBarTexts>(taskBar)) {
        texts->title = title;
        texts->titleBox = titleBox;
        texts->clock = clock;
        texts->clockBox = clockBox;
        texts->done = done;
    }
}

void TaskBarTexts::VisibleTexts(HWND, std::vector<user::VisibleText>* texts) const {
    auto add = [texts](const std::wstring& text, const RECT& box, bool label) {
        user::VisibleText shown;
        shown.text = text;
        shown.rect = box;
        shown.label = label;
        texts->push_back(shown);
    };
    add(title, titleBox, true);
    add(clock, clockBox, true);
    if (done.right > done.left) add(kDone, done, false);
}

void StartClock(HWND taskBar) { SetTimer(taskBar, kClockTimer, static_cast<UINT>(MsToNextMinute()), nullptr); }

void OnClockTimer(HWND taskBar, UINT_PTR id) {
    if (id != kClockTimer) return;
    InvalidateRect(taskBar, nullptr, FALSE);
    StartClock(taskBar);
}

}  // namespace sim::shell
