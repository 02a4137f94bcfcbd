// The desktop: on a Pocket PC the Today screen (the date, the owner, a few
// items of the day) with its soft keys; on a Smartphone the home screen with
// the time, the date and the soft keys Start and Contacts. The soft keys are
// named only while the desktop is in front: under an application the bar is
// that application's.
#include <string>

#include "device/DeviceInfo.h"
#include "device/ScreenPaint.h"
#include "shell/ShellPaint.h"
#include "sim/Device.h"

namespace sim::shell {

namespace {

// The owner's name as the Owner control panel keeps it: the first field of
// HKEY_CURRENT_USER\ControlPanel\Owner "Owner" (UTF-16LE bytes, up to 36
// characters), or empty.
std::wstring OwnerName() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"ControlPanel\\Owner", 0, KEY_READ, &key) != ERROR_SUCCESS) return L"";
    BYTE data[72] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    LONG result = RegQueryValueExW(key, L"Owner", nullptr, &type, data, &size);
    RegCloseKey(key);
    std::wstring name;
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) return name;
    if (result == ERROR_MORE_DATA) size = sizeof data;
    for (DWORD i = 0; i + 1 < size; i += 2) {
        WCHAR unit = static_cast<WCHAR>(data[i] | (data[i + 1] << 8));
        if (unit == 0) break;
        name.push_back(unit);
    }
    return name;
}

bool InFront(HWND desktop) {
    HWND foreground = GetForegroundWindow();
    return foreground == nullptr || foreground == desktop;
}

void PaintTodayItems(HDC dc, const RECT& area, const SYSTEMTIME& now) {
    int line = device::LineHeight(dc);
    int margin = device::Scaled(6);
    RECT band = {area.left, area.top, area.right, area.top + line + device::Scaled(4)};
    device::FillSystem(dc, band, COLOR_HIGHLIGHT);
    RECT dateBox = {band.left + margin, band.top, band.right - margin, band.bottom};
    device::DrawLine(dc, dateBox, device::LongDate(now), COLOR_HIGHLIGHTTEXT, DT_LEFT | DT_VCENTER, true);
    std::wstring owner = OwnerName();
    const std::wstring items[] = {owner.empty() ? L"Tap here to set owner information" : owner,
                                  L"No upcoming appointments", L"No unread messages", L"No active tasks",
                                  L"Device unlocked"};
    int y = band.bottom;
    for (const std::wstring& item : items) {
        RECT box = {area.left + margin, y, area.right - margin, y + line};
        device::DrawLine(dc, box, item, COLOR_WINDOWTEXT, DT_LEFT | DT_VCENTER, &item == &items[0]);
        y += line;
        RECT rule = {area.left + margin, y - device::Scaled(1), area.right - margin, y};
        device::FillSystem(dc, rule, COLOR_3DLIGHT);
    }
}

void PaintHomeItems(HDC dc, const RECT& area, const SYSTEMTIME& now) {
    int line = device::LineHeight(dc);
    int margin = device::Scaled(4);
    int y = area.top + device::Scaled(4);
    RECT timeBox = {area.left + margin, y, area.right - margin, y + line};
    device::DrawLine(dc, timeBox, device::ClockText(now), COLOR_WINDOWTEXT, DT_CENTER | DT_VCENTER, true);
    y += line;
    RECT dateBox = {area.left + margin, y, area.right - margin, y + line};
    device::DrawLine(dc, dateBox, device::LongDate(now), COLOR_WINDOWTEXT, DT_CENTER | DT_VCENTER);
    y += line + device::Scaled(4);
    std::wstring owner = OwnerName();
    const std::wstring items[] = {owner.empty() ? L"Smartphone" : owner, L"Profile: Normal",
                                  L"No upcoming appointments"};
    for (const std::wstring& item : items) {
        RECT rule = {area.left + margin, y, area.right - margin, y + device::Scaled(1)};
        device::FillSystem(dc, rule, COLOR_3DLIGHT);
        RECT box = {area.left + margin, y, area.right - margin, y + line};
        device::DrawLine(dc, box, item, COLOR_WINDOWTEXT, DT_LEFT | DT_VCENTER);
        y += line;
    }
}

}  // namespace

void PaintDesktop(HWND desktop, HDC dc, bool smartphone) {
    Device& device = Dev();
    RECT client;
    GetClientRect(desktop, &client);
    RECT area = {client.left, client.top + device::TaskBarHeight(device), client.right,
                 client.bottom - device::MenuBarHeight(device)};
    device::FillSystem(dc, area, COLOR_WINDOW);
    SYSTEMTIME now;
    GetLocalTime(&now);
    if (smartphone)
        PaintHomeItems(dc, area, now);
    else
        PaintTodayItems(dc, area, now);
    RECT bar = {client.left, area.bottom, client.right, client.bottom};
    bool front = InFront(desktop);
    if (smartphone)
        device::PaintSoftKeys(dc, bar, front ? L"Start" : L"", front ? L"Contacts" : L"");
    else
        device::PaintSoftKeys(dc, bar, front ? L"Calendar" : L"", front ? L"Contacts" : L"");
}

}  // namespace sim::shell
