/*
 * Turns a dialog's keys into moves of the focus and WM_COMMAND messages. IsDialogMessageW offers
 * each key-down to KeyOfDialog, which asks the window under the key what it wants for itself
 * before acting on the dialog's behalf. Tab and arrow searches share one circular walk over the
 * dialog's children, whose order in the window record is therefore the order of travel.
 * FocusControl moves the focus and then the default button's look, which PressDefault relies on
 * when Enter comes.
 */
#include "user/dialogs/DialogNavigation.h"

#include <vector>

#include "user/UserInternal.h"
#include "user/dialogs/DialogRecord.h"

namespace sim::user {

namespace {

// Returns a copy, so a message sent while walking it may add or destroy children without upsetting
// the loop.
std::vector<HWND> ControlsOf(HWND dialog) {
    Window* window = FindWindowRecord(dialog);
    return window == nullptr ? std::vector<HWND>{} : window->children;
}

// The dialog's own child that is or holds `control` (a control may be made of windows of its own).
HWND ChildOf(HWND dialog, HWND control) {
    for (Window* window = FindWindowRecord(control); window != nullptr; window = FindWindowRecord(window->parent)) {
        if (window->parent == dialog) return window->handle;
        if (window->parent == nullptr) break;
    }
    // Reached for the dialog itself, an outside window or a dead handle; IndexOf then gives -1 and
    // the search begins at an end.
    return nullptr;
}

int IndexOf(const std::vector<HWND>& controls, HWND control) {
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i] == control) return static_cast<int>(i);
    return -1;
}

// By its own style: a dialog not shown yet still has controls to go to.
bool Reachable(HWND control) {
    DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    return (style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}
bool HasStyle(HWND control, DWORD style) { return (static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & style) != 0; }

// Walks [first, last) of the controls around from `from` (exclusive), forward
// or back, for the first one `accept` takes; `from` -1 starts at an end.
template <class Accept>
HWND Around(const std::vector<HWND>& controls, int first, int last, int from, bool previous, Accept accept) {
    int count = last - first;
    if (count <= 0) return nullptr;
    // One step outside the range, so that the first step lands on `first` going forward or on
    // `last - 1` going back.
    int start = from < 0 ? (previous ? last : first - 1) : from;
    for (int step = 1; step <= count; ++step) {
        int index = previous ? start - step : start + step;
        // The remainder of a negative number is negative in C++, hence the added count: back from
        // 2 in [2, 5) gives index 1, (-1 % 3 + 3) % 3 = 2, and so index 4.
        index = first + ((index - first) % count + count) % count;
        // A full lap ends at the starting control, which is never offered to `accept`; callers
        // fall back to it themselves.
        if (index == from) break;
        if (accept(controls[index])) return controls[index];
    }
    return nullptr;
}

void SendCommand(HWND dialog, int id, HWND control) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Enter: the focused push button, else the default button (when it is
// enabled), else IDOK.
void PressDefault(HWND dialog) {
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(dialog, focus) && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
        SendCommand(dialog, GetDlgCtrlID(focus), focus);
        return;
    }
    LRESULT definition = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(definition) == DC_HASDEFID) {
        HWND button = GetDlgItem(dialog, LOWORD(definition));
        // A disabled default button swallows Enter without falling through to IDOK; an id with no
        // control behind it is still sent, with a null handle.
        if (button == nullptr || IsWindowEnabled(button)) SendCommand(dialog, LOWORD(definition), button);
        return;
    }
    SendMessageW(dialog, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

// An arrow key moves within the group. Reaching an automatic radio button
// checks it, as choosing it with the pen would.
void MoveInGroup(HWND dialog, HWND from, bool previous) {
    HWND next = GetNextDlgGroupItem(dialog, from, previous ? TRUE : FALSE);
    if (next == nullptr) return;
    UINT code = static_cast<UINT>(SendMessageW(next, WM_GETDLGCODE, 0, 0));
    if ((code & (DLGC_BUTTON | DLGC_RADIOBUTTON)) == (DLGC_BUTTON | DLGC_RADIOBUTTON)) {
        SetFocus(next);
        // A button already checked is not clicked again, which would notify the program a second
        // time.
        if ((GetWindowLongW(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
            SendMessageW(next, BM_GETCHECK, 0, 0) != BST_CHECKED)
            SendMessageW(next, BM_CLICK, 0, 0);
        return;
    }
    // The 1 in lParam marks wParam as a window handle; with 0 it would be read as a direction.
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), 1);
}

// True means the key is used up; false leaves it to be translated and dispatched as usual.
bool KeyOfDialog(HWND dialog, const MSG& message) {
    UINT code = static_cast<UINT>(SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam,
                                               reinterpret_cast<LPARAM>(&message)));
    if (code & DLGC_WANTMESSAGE) return false;
    switch (message.wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB) return false;
        SendMessageW(dialog, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS) return false;
        MoveInGroup(dialog, message.hwnd, message.wParam == VK_LEFT || message.wParam == VK_UP);
        return true;
    case VK_ESCAPE:
        // Sent even when the dialog has no control with IDCANCEL; lParam is then null.
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return true;
    case VK_RETURN:
        PressDefault(dialog);
        return true;
    default:
        return false;
    }
}

}  // namespace

void NextDialogControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target = nullptr;
    if (LOWORD(lParam) != 0) {
        target = reinterpret_cast<HWND>(wParam);
    } else {
        HWND focus = GetFocus();
        // With the focus outside the dialog the search starts at an end: the first tab stop, or
        // the last when going back.
        target = GetNextDlgTabItem(dialog, focus != nullptr && IsChild(dialog, focus) ? focus : nullptr,
                                   wParam != 0 ? TRUE : FALSE);
    }
    if (target != nullptr && IsChild(dialog, target)) FocusControl(dialog, target);
}

void FocusControl(HWND dialog, HWND control) {
    if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, -1);
    SetFocus(control);
    DefaultButtonFollowsFocus(dialog, control);
}

// Leaves at most one of the dialog's push buttons with the default look: the focused one, else the
// one of `defaultId`. Buttons already in the right state get no BM_SETSTYLE, so repeated calls
// cause no redrawing.
void DefaultButtonFollowsFocus(HWND dialog, HWND focus) {
    DialogRecord* record = DialogOf(dialog);
    if (record == nullptr) return;
    const UINT pushButton = DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON;
    HWND target = nullptr;
    if (focus != nullptr && IsChild(dialog, focus) && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & pushButton))
        target = focus;
    if (target == nullptr && record->defaultId != 0) target = GetDlgItem(dialog, record->defaultId);
    for (HWND control : ControlsOf(dialog)) {
        UINT code = static_cast<UINT>(SendMessageW(control, WM_GETDLGCODE, 0, 0));
        if ((code & DLGC_DEFPUSHBUTTON) && control != target) SendMessageW(control, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if ((code & DLGC_UNDEFPUSHBUTTON) && control == target) SendMessageW(control, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

}  // namespace sim::user

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> controls = sim::user::ControlsOf(dialog);
    int from = control == nullptr ? -1 : sim::user::IndexOf(controls, sim::user::ChildOf(dialog, control));
    HWND next = sim::user::Around(controls, 0, static_cast<int>(controls.size()), from, previous != FALSE, [](HWND c) {
        return sim::user::HasStyle(c, WS_TABSTOP) && sim::user::Reachable(c);
    });
    // With no other tab stop the given control comes back, so null results only when `control` was
    // null.
    return next != nullptr ? next : control;
}

HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> controls = sim::user::ControlsOf(dialog);
    if (controls.empty()) return nullptr;
    int from = control == nullptr ? -1 : sim::user::IndexOf(controls, sim::user::ChildOf(dialog, control));
    int at = from < 0 ? 0 : from;
    int first = at;
    while (first > 0 && !sim::user::HasStyle(controls[first], WS_GROUP)) --first;
    // Starts past `first`, whose own WS_GROUP would otherwise end the group at once. With WS_GROUP
    // on 0 and 3 of five controls, control 4 gives [3, 5), and the next after it is 3.
    int last = first + 1;
    while (last < static_cast<int>(controls.size()) && !sim::user::HasStyle(controls[last], WS_GROUP)) ++last;
    HWND next = sim::user::Around(controls, first, last, from, previous != FALSE, sim::user::Reachable);
    return next != nullptr ? next : control;
}

BOOL WINAPI IsDialogMessageW(HWND dialog, LPMSG message) {
    if (message == nullptr || dialog == nullptr) return FALSE;
    if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
    // A key used here is not translated, so no WM_CHAR follows from it.
    if (message->message == WM_KEYDOWN && sim::user::KeyOfDialog(dialog, *message)) return TRUE;
    TranslateMessage(message);
    DispatchMessageW(message);
    // TRUE also covers messages merely dispatched here; a caller such as RunModalDialog must not
    // dispatch them again.
    return TRUE;
}
