// The input panel's state: SipShowIM, SipGetInfo and SHSipInfo. Raising or
// lowering the panel tells every top-level window with WM_SETTINGCHANGE
// (SPI_SETSIPINFO), sent by the system as the device does (no `send` lines),
// so that full-screen windows can take their size again
// (SHHandleWMSettingChange). A device without a panel refuses the calls.
#include "shell/InputPanel.h"

#include "device/DeviceInfo.h"
#include "device/ScreenPaint.h"
#include "shell/ShellState.h"
#include "sim/Device.h"
#include "user/UserInternal.h"

namespace sim::shell {

namespace {

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Asking for the state the panel already has succeeds at once, with no journal line and no
// messages to the windows. Otherwise the new state is stored before the first send, so a window
// that asks for VisibleDesktop while handling the message already gets the new area.
BOOL Show(bool up) {
    Device& device = Dev();
    if (!HasInputPanel(device)) return Fail(ERROR_NOT_SUPPORTED);
    ShellState& state = *device.shell;
    if (state.inputPanelUp == up) return TRUE;
    state.inputPanelUp = up;
    device.Log("input-panel", up ? "state=up" : "state=down");
    // The loop walks a copy, so the list of top-level windows may change during the sends without
    // upsetting it.
    std::vector<HWND> windows = user::State().topLevel;
    for (HWND window : windows) user::SendNotify(window, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
    return TRUE;
}

}  // namespace

bool HasInputPanel(const Device& device) {
    return device.profile.Bool("shell", "input_panel", !device::IsSmartphone(device));
}

// Before the device has its shell state the panel counts as down.
bool InputPanelUp(const Device& device) { return device.shell && device.shell->inputPanelUp; }

RECT InputPanelRect(const Device& device) {
    RECT area = device::WorkArea(device);
    // Multiplying before dividing keeps the fraction of the scale: 128 dpi gives 80 * 128 / 96 =
    // 106, where 128 / 96 first would give 1 and so 80.
    int height = 80 * device::Dpi(device) / 96;
    return RECT{area.left, area.bottom - height, area.right, area.bottom};
}

RECT VisibleDesktop(const Device& device) {
    RECT area = device::WorkArea(device);
    if (InputPanelUp(device)) area.bottom = InputPanelRect(device).top;
    return area;
}

}  // namespace sim::shell

BOOL WINAPI SipShowIM(DWORD flags) {
    // Other bits are only noted. SIPF_ON alone decides, so a call without it lowers the panel.
    if (flags & ~static_cast<DWORD>(SIPF_ON)) sim::Dev().NoteUnmodelled("SipShowIM", "flags " + std::to_string(flags));
    return sim::shell::Show((flags & SIPF_ON) != 0);
}

BOOL WINAPI SipGetInfo(SIPINFO* info) {
    sim::Device& device = sim::Dev();
    if (!sim::shell::HasInputPanel(device)) return sim::shell::Fail(ERROR_NOT_SUPPORTED);
    if (info == nullptr || info->cbSize < sizeof(SIPINFO)) return sim::shell::Fail(ERROR_INVALID_PARAMETER);
    info->fdwFlags = SIPF_DOCKED | (sim::shell::InputPanelUp(device) ? SIPF_ON : SIPF_OFF);
    info->rcVisibleDesktop = sim::shell::VisibleDesktop(device);
    // The panel's place is reported while it is down too; only rcVisibleDesktop depends on the
    // state.
    info->rcSipRect = sim::shell::InputPanelRect(device);
    info->dwImDataSize = 0;
    return TRUE;
}

BOOL WINAPI SHSipInfo(UINT action, UINT param, PVOID data, UINT winIni) {
    SIPINFO* info = static_cast<SIPINFO*>(data);
    if (action == SPI_GETSIPINFO) return SipGetInfo(info);
    if (action == SPI_SETSIPINFO) {
        // SipGetInfo checks the structure for the branch above, but Show never sees it, so it is
        // checked here before fdwFlags is read.
        if (info == nullptr || info->cbSize < sizeof(SIPINFO)) return sim::shell::Fail(ERROR_INVALID_PARAMETER);
        return sim::shell::Show((info->fdwFlags & SIPF_ON) != 0);
    }
    sim::Dev().NoteUnmodelled("SHSipInfo", "action " + std::to_string(action));
    return sim::shell::Fail(ERROR_INVALID_PARAMETER);
}
