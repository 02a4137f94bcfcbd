// System information: SystemParametersInfoW, GetSystemMetrics, GetVersionExW,
// all answered from the device profile.
#include <cstdlib>
#include <string>
#include <utility>

#include "device/DeviceInfo.h"
#include "device/DisplayState.h"
#include "sim/Device.h"
#include "sim/Text.h"

namespace sim::device {

// A profile that names no version is a Windows Mobile 5 device's.
constexpr int kDefaultMajorVersion = 5;

namespace {
// Metrics with a default at 96 dpi, scaled with the screen's dpi. The
// profile's [metrics] section overrides any of them by name. The screen size
// itself never comes from [metrics]: it is the screen's.
struct MetricDefault {
    // The SM_ value that FindMetric compares with the caller's index.
    int index;
    // Key of this metric in the profile's [metrics] section.
    const char* name;
    int at96;  // -1: computed from the screen
};

// An entry with -1 must be answered by a branch of Metric before Scaled is reached. Without one,
// -1 at 96 dpi would come out as (-96 + 48) / 96 = 0 and pass for a known metric.
const MetricDefault kMetrics[] = {
    {SM_CXSCREEN, "cxscreen", -1},
    {SM_CYSCREEN, "cyscreen", -1},
    {SM_CXVSCROLL, "cxvscroll", 13},
    {SM_CYHSCROLL, "cyhscroll", 13},
    {SM_CYCAPTION, "cycaption", 26},
    {SM_CXBORDER, "cxborder", 1},
    {SM_CYBORDER, "cyborder", 1},
    {SM_CXDLGFRAME, "cxdlgframe", 3},
    {SM_CYDLGFRAME, "cydlgframe", 3},
    {SM_CYVTHUMB, "cyvthumb", 13},
    {SM_CXHTHUMB, "cxhthumb", 13},
    {SM_CXICON, "cxicon", 32},
    {SM_CYICON, "cyicon", 32},
    {SM_CYMENU, "cymenu", 26},
    {SM_CXFULLSCREEN, "cxfullscreen", -1},
    {SM_CYFULLSCREEN, "cyfullscreen", -1},
    {SM_CYVSCROLL, "cyvscroll", 13},
    {SM_CXHSCROLL, "cxhscroll", 13},
    {SM_CXDOUBLECLK, "cxdoubleclk", 4},
    {SM_CYDOUBLECLK, "cydoubleclk", 4},
    {SM_CXICONSPACING, "cxiconspacing", 75},
    {SM_CYICONSPACING, "cyiconspacing", 64},
    {SM_CXEDGE, "cxedge", 2},
    {SM_CYEDGE, "cyedge", 2},
    {SM_CXSMICON, "cxsmicon", 16},
    {SM_CYSMICON, "cysmicon", 16},
};

// The pointer aims into the static table, so it stays valid. Null means the table has no entry,
// though the profile may still give the metric by number.
const MetricDefault* FindMetric(int index) {
    for (const MetricDefault& metric : kMetrics)
        if (metric.index == index) return &metric;
    return nullptr;
}

// Adding half the divisor rounds to the nearest pixel: 13 at 131 dpi is (1703 + 48) / 96 = 18,
// where plain division would give 17.
int Scaled(const Device& device, int at96) { return (at96 * Dpi(device) + 48) / 96; }
}  // namespace

// Worked out afresh from the profile and the current orientation on each call, so no stored size
// has to follow when the screen turns.
ScreenSize Screen(const Device& device) {
    ScreenSize size;
    size.width = static_cast<int>(device.profile.Int("screen", "width", 240));
    size.height = static_cast<int>(device.profile.Int("screen", "height", 320));
    // The profile gives the screen upright; turned by a quarter it lies the other way.
    DWORD orientation = CurrentOrientation(device);
    // 240x320 becomes 320x240; a half turn keeps width and height as they are.
    if (orientation == DMDO_90 || orientation == DMDO_270) std::swap(size.width, size.height);
    return size;
}

int Dpi(const Device& device) {
    long long dpi = device.profile.Int("screen", "dpi", 96);
    // A zero or negative dpi counts as 96, because GetDeviceCaps divides by this value.
    return dpi > 0 ? static_cast<int>(dpi) : 96;
}

bool IsSmartphone(const Device& device) {
    return SameNoCase(Widen(device.profile.Get("device", "platform", "PocketPC")), L"SmartPhone");
}

bool IsPhone(const Device& device) { return device.profile.Bool("device", "phone", false); }

// A Smartphone has them whatever its version, other devices from major version 5 on. A profile
// without os_major gets 5 and so has them too.
bool HasSoftKeys(const Device& device) {
    return IsSmartphone(device) || device.profile.Int("device", "os_major", kDefaultMajorVersion) >= 5;
}

std::wstring PlatformType(const Device& device) { return IsSmartphone(device) ? L"SmartPhone" : L"PocketPC"; }

// Tries the real screen size, the profile by name, the profile by number, then the computed or
// scaled default. *known becomes false, with a result of 0, only when all of these fail; the
// pointer must not be null.
int Metric(const Device& device, int index, bool* known) {
    *known = true;
    ScreenSize screen = Screen(device);
    if (index == SM_CXSCREEN) return screen.width;
    if (index == SM_CYSCREEN) return screen.height;
    const MetricDefault* metric = FindMetric(index);
    if (metric != nullptr && device.profile.Has("metrics", metric->name))
        return static_cast<int>(device.profile.Int("metrics", metric->name, 0));
    // A decimal key lets a profile supply an index that the table lacks. Where a metric has both
    // keys, the name wins because it was tried first.
    std::string number = std::to_string(index);
    if (device.profile.Has("metrics", number)) return static_cast<int>(device.profile.Int("metrics", number, 0));
    if (metric == nullptr) {
        *known = false;
        return 0;
    }
    if (index == SM_CXFULLSCREEN) return screen.width;
    if (index == SM_CYFULLSCREEN) {
        // WorkArea asks Metric for the caption and menu heights only, so the call does not come
        // back here. With the defaults on an upright 240x320 screen at 96 dpi the result is 320 -
        // 26 - 26 = 268.
        RECT area = WorkArea(device);
        return area.bottom - area.top;
    }
    return Scaled(device, metric->at96);
}

// This is the caption metric, so a cycaption entry in [metrics] also moves the top of the work
// area. The known flag can be ignored because the table holds SM_CYCAPTION.
int TaskBarHeight(const Device& device) {
    bool known = false;
    return Metric(device, SM_CYCAPTION, &known);
}

int MenuBarHeight(const Device& device) {
    bool known = false;
    return Metric(device, SM_CYMENU, &known);
}

RECT WorkArea(const Device& device) {
    ScreenSize screen = Screen(device);
    RECT area;
    area.left = 0;
    area.top = TaskBarHeight(device);
    area.right = screen.width;
    area.bottom = screen.height - MenuBarHeight(device);
    // Bars that together exceed the screen give an empty area, not one with a negative height.
    if (area.bottom < area.top) area.bottom = area.top;
    return area;
}

}  // namespace sim::device

using sim::Dev;

BOOL WINAPI SystemParametersInfoW(UINT action, UINT param, PVOID data, UINT winIni) {
    sim::Device& device = Dev();
    switch (action) {
        case SPI_GETPLATFORMTYPE:
        case SPI_GETOEMINFO: {
            // Tested before the buffer, so a denied caller gets the access error even with a null
            // or short buffer.
            if (action == SPI_GETPLATFORMTYPE && device.profile.Bool("device", "spi_platform_type_denied", false)) {
                // Early Smartphones refuse the question.
                SetLastError(ERROR_ACCESS_DENIED);
                return FALSE;
            }
            std::wstring text =
                action == SPI_GETPLATFORMTYPE
                    ? sim::device::PlatformType(device)
                    : sim::Widen(device.profile.Get("device", "oem_info", device.profile.Get("device", "name", "")));
            // The size is in bytes, as the caller's sizeof gives it.
            size_t capacity = param / sizeof(WCHAR);
            if (data == nullptr) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            // The terminator needs room too: PocketPC takes 9 characters. A short buffer is left
            // untouched; the text is not cut to fit.
            if (capacity < text.size() + 1) {
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
                return FALSE;
            }
            WCHAR* out = static_cast<WCHAR*>(data);
            for (size_t i = 0; i < text.size(); ++i) out[i] = text[i];
            out[text.size()] = 0;
            return TRUE;
        }
        case SPI_GETWORKAREA: {
            if (data == nullptr) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            *static_cast<RECT*>(data) = sim::device::WorkArea(device);
            return TRUE;
        }
        default:
            device.NoteUnmodelled("SystemParametersInfoW", "action " + std::to_string(action));
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
}

int WINAPI GetSystemMetrics(int index) {
    sim::Device& device = Dev();
    bool known = false;
    int value = sim::device::Metric(device, index, &known);
    if (!known) device.NoteUnmodelled("GetSystemMetrics", "index " + std::to_string(index));
    return value;
}

BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW info) {
    sim::Device& device = Dev();
    // The size must match exactly, so the caller has to fill in that field before the call.
    if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->dwMajorVersion =
        static_cast<DWORD>(device.profile.Int("device", "os_major", sim::device::kDefaultMajorVersion));
    info->dwMinorVersion = static_cast<DWORD>(device.profile.Int("device", "os_minor", 1));
    info->dwBuildNumber = static_cast<DWORD>(device.profile.Int("device", "os_build", 0));
    info->dwPlatformId = VER_PLATFORM_WIN32_CE;
    std::wstring servicePack = sim::Widen(device.profile.Get("device", "csd_version", ""));
    // Cut at 127 characters, so that the terminator lands at index 127 at the latest.
    size_t length = servicePack.size() < 127 ? servicePack.size() : 127;
    for (size_t i = 0; i < length; ++i) info->szCSDVersion[i] = servicePack[i];
    info->szCSDVersion[length] = 0;
    return TRUE;
}
