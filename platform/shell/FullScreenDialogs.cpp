// SHInitDialog, SHDoneButton and SHHandleWMSettingChange: the shell's part in
// a program's dialogs. A dialog the shell sizes loses its own caption and
// frame (its title shows in the task bar, as every window's in front does)
// and covers the screen below the task bar:
//   SHIDIF_SIZEDLGFULLSCREEN down to the menu bar, whatever the input panel does;
//   SHIDIF_SIZEDLG           down to the input panel when it is up, else to the menu bar;
//   SHIDIF_FULLSCREENNOMENUBAR down to the bottom of the screen.
// SHIDIF_SIPDOWN lowers the input panel, SHIDIF_EMPTYMENU gives the dialog an
// empty menu bar, SHIDIF_DONEBUTTON puts "ok" in the task bar while the
// dialog is in front (a Pocket PC's; a Smartphone has none), which sends it
// WM_COMMAND IDOK. A window this sized takes its size again in
// SHHandleWMSettingChange after the input panel moved or the screen turned.
//
// Any top-level window can be so initialised; the dialog manager's dialogs
// (class "Dialog") call it from WM_INITDIALOG.
#include "device/DeviceInfo.h"
#include "shell/InputPanel.h"
#include "shell/ShellServices.h"
#include "sim/Device.h"
#include "sim/Text.h"
#include "user/Painting.h"
#include "user/UserInternal.h"

namespace sim::shell {

namespace {

constexpr DWORD kSizing = SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR;
constexpr DWORD kModelledFlags = SHIDIF_DONEBUTTON | kSizing | SHIDIF_SIPDOWN | SHIDIF_EMPTYMENU;

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

RECT AreaFor(const Device& device, DWORD flags) {
    if (flags & SHIDIF_FULLSCREENNOMENUBAR) {
        device::ScreenSize screen = device::Screen(device);
        return RECT{0, device::TaskBarHeight(device), screen.width, screen.height};
    }
    if (flags & SHIDIF_SIZEDLG) return VisibleDesktop(device);
    return device::WorkArea(device);
}

void Fit(HWND window, DWORD flags) {
    Device& device = Dev();
    DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    DWORD frameless = style & ~static_cast<DWORD>(WS_CAPTION | WS_THICKFRAME);
    if (frameless != style) SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(frameless));
    RECT area = AreaFor(device, flags);
    SetWindowPos(window, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void ShowDone(HWND window, bool shown) {
    if (device::IsSmartphone(Dev())) return;
    DWORD exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    DWORD wanted = shown ? exStyle | WS_EX_CAPTIONOKBTN : exStyle & ~static_cast<DWORD>(WS_EX_CAPTIONOKBTN);
    if (wanted == exStyle) return;
    SetWindowLongW(window, GWL_EXSTYLE, static_cast<LONG>(wanted));
    // The task bar shows the window in front's "ok".
    user::ForegroundChanged();
}

}  // namespace

}  // namespace sim::shell

BOOL WINAPI SHInitDialog(PSHINITDLGINFO info) {
    using namespace sim;
    Device& device = Dev();
    if (info == nullptr) return shell::Fail(ERROR_INVALID_PARAMETER);
    Window* window = user::FindWindowRecord(info->hDlg);
    if (window == nullptr || window->parent != nullptr) return shell::Fail(ERROR_INVALID_WINDOW_HANDLE);
    if (!(info->dwMask & SHIDIM_FLAGS)) return TRUE;
    DWORD flags = info->dwFlags;
    if (flags & ~shell::kModelledFlags)
        device.NoteUnmodelled("SHInitDialog", "flags " + Hex(flags & ~shell::kModelledFlags, 8));
    if ((flags & SHIDIF_SIPDOWN) && shell::HasInputPanel(device)) SipShowIM(SIPF_OFF);
    if (flags & shell::kSizing) {
        Services(device).fullScreenWindows[reinterpret_cast<uintptr_t>(info->hDlg)] = flags;
        shell::Fit(info->hDlg, flags);
    }
    if (flags & SHIDIF_DONEBUTTON) shell::ShowDone(info->hDlg, true);
    RECT rect{};
    GetWindowRect(info->hDlg, &rect);
    device.Log("dialog-init", "window=" + user::WindowLabel(info->hDlg) + " flags=" + Hex(flags, 8) + " rect=" +
                                  std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                                  std::to_string(rect.right - rect.left) + "," + std::to_string(rect.bottom - rect.top));
    if (flags & SHIDIF_EMPTYMENU) {
        SHMENUBARINFO bar{};
        bar.cbSize = sizeof bar;
        bar.hwndParent = info->hDlg;
        bar.dwFlags = SHCMBF_EMPTYBAR;
        if (!SHCreateMenuBar(&bar)) return FALSE;
    }
    return TRUE;
}

BOOL WINAPI SHDoneButton(HWND window, DWORD state) {
    if (sim::user::FindWindowRecord(window) == nullptr) return sim::shell::Fail(ERROR_INVALID_WINDOW_HANDLE);
    if (state != SHDB_SHOW && state != SHDB_HIDE) {
        sim::Dev().NoteUnmodelled("SHDoneButton", "state " + std::to_string(state));
        return sim::shell::Fail(ERROR_INVALID_PARAMETER);
    }
    sim::shell::ShowDone(window, state == SHDB_SHOW);
    return TRUE;
}

BOOL WINAPI SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, PSHACTIVATEINFO info) {
    sim::Device& device = sim::Dev();
    if (info != nullptr) info->fSipUp = sim::shell::InputPanelUp(device) ? 1 : 0;
    if (wParam != SPI_SETSIPINFO && wParam != SETTINGCHANGE_RESET) return TRUE;
    auto& sized = sim::Services(device).fullScreenWindows;
    auto found = sized.find(reinterpret_cast<uintptr_t>(window));
    if (found == sized.end()) return TRUE;
    if (sim::user::FindWindowRecord(window) == nullptr) {
        sized.erase(found);
        return TRUE;
    }
    sim::shell::Fit(window, found->second);
    return TRUE;
}
