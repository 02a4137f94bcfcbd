// The dialog class and its procedure. DefDlgProcW first hands every message
// to the dialog's own procedure; what that leaves it does as the device's
// dialog manager does: the background, the focus kept across deactivation,
// the default button ids, WM_NEXTDLGCTL, WM_CLOSE as Cancel, and the font.
// EndDialog marks the dialog ended; its loop (DialogLoop.cpp) closes it.
#include "sim/Device.h"
#include "sim/Text.h"
#include "user/UserInternal.h"
#include "user/dialogs/DialogRecord.h"
#include "user/dialogs/DialogNavigation.h"

namespace sim::user {

namespace {

bool HasDialogBytes(const Window& window) { return window.extra.size() >= DWL_USER + 4; }

DLGPROC ProcOf(HWND dialog, const DialogRecord& record) {
    Window* window = FindWindowRecord(dialog);
    if (window == nullptr || !HasDialogBytes(*window)) return record.proc;
    WNDPROC cookie = ProcFromCookie(static_cast<uint32_t>(GetWindowLongW(dialog, DWL_DLGPROC)));
    return reinterpret_cast<DLGPROC>(cookie);
}

// The messages whose answer is what the dialog procedure returns, not
// DWL_MSGRESULT: the colours, WM_INITDIALOG, and the list boxes' questions
// (WM_VKEYTOITEM, WM_CHARTOITEM, WM_QUERYDRAGICON, WM_COMPAREITEM).
bool AnswersDirectly(UINT message) {
    return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_INITDIALOG ||
           message == 0x002E || message == 0x002F || message == 0x0037 || message == 0x0039;
}

void SaveFocus(HWND dialog, DialogRecord& record) {
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(dialog, focus)) record.focus = focus;
}

// Gives the focus back to the control that had it. On activation alone that
// is all; when the dialog itself takes the focus with no control to give it
// to, the first tab stop (or the dialog itself) gets it.
void RestoreFocus(HWND dialog, DialogRecord& record, bool activating) {
    if (record.ended) return;
    bool saved = record.focus != nullptr && IsWindow(record.focus) && IsChild(dialog, record.focus);
    if (!saved) {
        if (activating) return;
        // A focus message that comes after a control took the focus is stale.
        if (GetFocus() != dialog) return;
        HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
        if (first != nullptr) FocusControl(dialog, first);
        return;
    }
    if (activating) {
        if (GetFocus() == nullptr || !IsChild(dialog, GetFocus())) SetFocus(record.focus);
    } else if (GetFocus() == dialog) {
        FocusControl(dialog, record.focus);
    }
}

LRESULT DefaultDefinition(HWND dialog, const DialogRecord& record) {
    if (record.defaultId != 0) return MAKELONG(record.defaultId, DC_HASDEFID);
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            return MAKELONG(GetDlgCtrlID(child), DC_HASDEFID);
    return 0;
}

void JournalModelessEnd(HWND dialog, DialogRecord& record) {
    if (!record.journaled || record.modal || record.endJournaled) return;
    record.endJournaled = true;
    Dev().Log("dialog-end", "caption=" + Quote(DialogName(dialog)) + " result=destroyed");
}

LRESULT DefaultHandling(HWND dialog, DialogRecord& record, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        HBRUSH brush = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        if (brush == nullptr) brush = GetSysColorBrush(COLOR_WINDOW);
        RECT client;
        GetClientRect(dialog, &client);
        FillRect(dc, &client, brush);
        return 1;
    }
    case WM_SHOWWINDOW:
        if (!wParam) SaveFocus(dialog, record);
        return DefWindowProcW(dialog, message, wParam, lParam);
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            SaveFocus(dialog, record);
        else
            RestoreFocus(dialog, record, true);
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(dialog, record, false);
        return 0;
    case DM_SETDEFID:
        record.defaultId = static_cast<int>(wParam);
        DefaultButtonFollowsFocus(dialog, GetFocus());
        return TRUE;
    case DM_GETDEFID:
        return DefaultDefinition(dialog, record);
    case WM_NEXTDLGCTL:
        NextDialogControl(dialog, wParam, lParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(record.font);
    case WM_SETFONT:
        record.font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel == nullptr || IsWindowEnabled(cancel))
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_NCDESTROY:
        JournalModelessEnd(dialog, record);
        if (record.templateFont != nullptr) DeleteObject(record.templateFont);
        record.templateFont = nullptr;
        return DefWindowProcW(dialog, message, wParam, lParam);
    default:
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

}  // namespace

DialogRecord* DialogOf(HWND handle) {
    Window* window = FindWindowRecord(handle);
    return window == nullptr ? nullptr : window->dialog.get();
}

std::wstring DialogName(HWND dialog) {
    Window* window = FindWindowRecord(dialog);
    if (window == nullptr) return L"";
    return window->text.empty() ? window->windowClass->name : window->text;
}

bool EndDialogOf(HWND dialog, INT_PTR result) {
    Window* window = FindWindowRecord(dialog);
    if (window == nullptr || !window->dialog) return false;
    DialogRecord& record = *window->dialog;
    record.ended = true;
    record.result = result;
    // A modeless dialog only hides; a modal one is closed by its loop, which
    // may be waiting for a message now.
    if (!record.modal && window->thread == Dev().CurrentThread()) ShowWindow(dialog, SW_HIDE);
    if (window->thread != nullptr && window->thread->user) Wake(*window->thread->user, false);
    return true;
}

void RegisterDialogClass() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &DefDlgProcW;
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.lpszClassName = L"Dialog";
    RegisterSystemClass(windowClass);
}

}  // namespace sim::user

using sim::user::DialogRecord;

LRESULT WINAPI DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    sim::Window* window = sim::user::FindWindowRecord(dialog);
    if (window == nullptr) return 0;
    // Until the dialog manager has made its record (while the window is being
    // created) the dialog is an ordinary window.
    std::shared_ptr<DialogRecord> record = window->dialog;
    if (!record) return DefWindowProcW(dialog, message, wParam, lParam);
    bool hasBytes = sim::user::HasDialogBytes(*window);
    if (hasBytes) SetWindowLongW(dialog, DWL_MSGRESULT, 0);
    DLGPROC proc = sim::user::ProcOf(dialog, *record);
    BOOL handled = proc != nullptr ? proc(dialog, message, wParam, lParam) : FALSE;
    if (sim::user::FindWindowRecord(dialog) == nullptr) return handled;
    if (handled) {
        if (sim::user::AnswersDirectly(message) || !hasBytes) return handled;
        return GetWindowLongW(dialog, DWL_MSGRESULT);
    }
    return sim::user::DefaultHandling(dialog, *record, message, wParam, lParam);
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
    if (!sim::user::EndDialogOf(dialog, result)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}
