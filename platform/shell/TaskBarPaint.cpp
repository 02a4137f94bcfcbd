// The task bar: on a Pocket PC the start flag, the title of the foreground
// window ("Start" while the Today screen is in front), the clock and, when
// the window in front asked for it (SHInitDialog, SHDoneButton), its "ok";
// on a Smartphone the tray, with the title and the clock.
#include <string>

#include "device/ScreenPaint.h"
#include "shell/ShellPaint.h"
#include "shell/ShellState.h"
#include "sim/Device.h"
#include "user/Painting.h"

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

// The battery as the task bar shows it: an outline with a nub whose fill
// follows the level, red when it is low, and a plus sign while charging.
// Nothing for a battery that gives no percentage.
int PaintBatteryGauge(HDC dc, int right, const RECT& bar) {
    SYSTEM_POWER_STATUS_EX2 status = {};
    if (GetSystemPowerStatusEx2(&status, sizeof status, FALSE) == 0 || status.BatteryLifePercent > 100) return right;
    int height = device::Scaled(8), width = device::Scaled(16), nub = device::Scaled(2), line = device::Scaled(1);
    int top = (bar.top + bar.bottom - height) / 2, left = right - width - nub;
    HBRUSH white = CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
    RECT strips[] = {{left, top, left + width, top + line},
                     {left, top + height - line, left + width, top + height},
                     {left, top, left + line, top + height},
                     {left + width - line, top, left + width, top + height},
                     {left + width, top + height / 3, left + width + nub, top + height - height / 3}};
    for (const RECT& strip : strips) FillRect(dc, &strip, white);
    DeleteObject(white);
    int inner = width - 4 * line;
    RECT fill = {left + 2 * line, top + 2 * line, left + 2 * line + inner * status.BatteryLifePercent / 100,
                 top + height - 2 * line};
    bool low = status.BatteryLifePercent < 20;
    HBRUSH level = CreateSolidBrush(low ? RGB(0xE0, 0x30, 0x20) : RGB(0x60, 0xD0, 0x40));
    FillRect(dc, &fill, level);
    DeleteObject(level);
    if (status.ACLineStatus == AC_LINE_ONLINE) {
        RECT box = {left, top - device::Scaled(1), left + width, top + height + device::Scaled(1)};
        device::DrawLine(dc, box, L"+", RGB(0x20, 0x20, 0x20), DT_CENTER | DT_VCENTER, true);
    }
    return left;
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
    int statusLeft = PaintBatteryGauge(dc, clockBox.left - margin, bar);
    int titleLeft = margin;
    if (!smartphone) {
        int square = device::Scaled(7), gap = device::Scaled(1);
        PaintStartFlag(dc, margin, (bar.bottom - 2 * square - gap) / 2, square, gap);
        titleLeft = margin * 2 + 2 * square + gap;
    }
    RECT titleBox = {titleLeft, bar.top, statusLeft - margin, bar.bottom};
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

void ShowPowerChange(Device& device) {
    if (!device.shell) return;
    Window* taskBar = user::FindWindowRecord(device.shell->taskBar);
    if (taskBar != nullptr) user::InvalidateTree(*taskBar);
}

void OnClockTimer(HWND taskBar, UINT_PTR id) {
    if (id != kClockTimer) return;
    InvalidateRect(taskBar, nullptr, FALSE);
    StartClock(taskBar);
}

}  // namespace sim::shell
