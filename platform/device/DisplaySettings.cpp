// Display settings: the screen's orientation. A driver that rotates (the
// profile lists its angles) answers the two queries with CDS_TEST and turns the
// screen when asked; the screen's width and height swap at 90 and 270 degrees
// for everything that reads the screen's size. A driver that does not rotate
// refuses every orientation call with DISP_CHANGE_BADMODE. After a turn every
// top-level window hears of the new screen, so that the shell and the
// applications lay themselves out again.
#include <cstddef>
#include <vector>

#include "device/DeviceInfo.h"
#include "device/DisplayState.h"
#include "gdi/GdiState.h"
#include "sim/Device.h"
#include "user/Painting.h"
#include "user/UserState.h"

namespace {

constexpr DWORD kModelledFields = DM_DISPLAYORIENTATION | DM_DISPLAYQUERYORIENTATION;
constexpr DWORD kModelledFlags = CDS_TEST | CDS_RESET;

bool Allowed(const sim::DisplayState& display, DWORD orientation) {
    return orientation == DMDO_0 ||
           ((orientation == DMDO_90 || orientation == DMDO_180 || orientation == DMDO_270) &&
            (display.orientations & orientation) != 0);
}

// WM_SETTINGCHANGE with SETTINGCHANGE_RESET, as Windows Mobile sends it for a
// turn, then WM_DISPLAYCHANGE with the depth and the new size. The system
// sends them, no program does: they are no `send` lines, and nobody waits.
void TellTopLevelWindows(sim::Device& device, sim::device::ScreenSize screen) {
    if (!device.user) return;
    WPARAM depth = static_cast<WPARAM>(sim::gdi::State(device).bitsPerPixel);
    LPARAM size = MAKELPARAM(screen.width, screen.height);
    std::vector<HWND> windows = sim::user::State().topLevel;
    for (HWND window : windows) sim::user::SendNotify(window, WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0);
    for (HWND window : windows) sim::user::SendNotify(window, WM_DISPLAYCHANGE, depth, size);
}

}  // namespace

LONG WINAPI ChangeDisplaySettingsExW(LPCWSTR deviceName, LPDEVMODEW mode, HWND window, DWORD flags, LPVOID param) {
    sim::Device& device = sim::Dev();
    if (deviceName != nullptr) {
        device.NoteUnmodelled("ChangeDisplaySettingsExW", "a named display");
        return DISP_CHANGE_BADPARAM;
    }
    if (mode == nullptr) {
        device.NoteUnmodelled("ChangeDisplaySettingsExW", "the registry's mode (no DEVMODE)");
        return DISP_CHANGE_BADPARAM;
    }
    if (window != nullptr || param != nullptr || mode->dmSize < sizeof(DEVMODEW)) return DISP_CHANGE_BADPARAM;
    if (mode->dmFields & ~kModelledFields) {
        device.NoteUnmodelled("ChangeDisplaySettingsExW", "fields " + sim::Hex(mode->dmFields & ~kModelledFields, 8));
        return DISP_CHANGE_BADMODE;
    }
    if (flags & ~kModelledFlags) {
        device.NoteUnmodelled("ChangeDisplaySettingsExW", "flags " + sim::Hex(flags & ~kModelledFlags, 8));
        return DISP_CHANGE_BADFLAGS;
    }
    sim::DisplayState& display = sim::device::Display(device);
    if (!display.rotates || (mode->dmFields & kModelledFields) == 0) return DISP_CHANGE_BADMODE;
    if (flags & CDS_TEST) {
        if (mode->dmFields & DM_DISPLAYQUERYORIENTATION) mode->dmDisplayQueryOrientation = display.orientations;
        if (mode->dmFields & DM_DISPLAYORIENTATION) mode->dmDisplayOrientation = display.orientation;
        return DISP_CHANGE_SUCCESSFUL;
    }
    if ((mode->dmFields & DM_DISPLAYORIENTATION) == 0 || !Allowed(display, mode->dmDisplayOrientation))
        return DISP_CHANGE_BADMODE;
    DWORD from = display.orientation;
    display.orientation = mode->dmDisplayOrientation;
    sim::device::ScreenSize screen = sim::device::Screen(device);
    // The turned screen is a fresh framebuffer: everything on it is painted again.
    sim::user::InvalidateEverything();
    device.Log("display-orientation", "from=" + std::to_string(sim::device::OrientationDegrees(from)) +
                                          " to=" + std::to_string(sim::device::OrientationDegrees(display.orientation)) +
                                          " width=" + std::to_string(screen.width) +
                                          " height=" + std::to_string(screen.height));
    TellTopLevelWindows(device, screen);
    return DISP_CHANGE_SUCCESSFUL;
}
