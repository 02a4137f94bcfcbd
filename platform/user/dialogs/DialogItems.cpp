// A dialog's controls by their ids: GetDlgItem and the calls that reach a
// control through it (texts, numbers, check marks, any message). A control
// is found among the dialog's own children, first made first.
#include <cwchar>
#include <string>
#include <vector>

#include "user/UserInternal.h"

namespace {

constexpr int kNumberTextLength = 72;

// Reads a decimal number as GetDlgItemInt takes it: blanks around it, a sign
// only for a signed number, digits, and nothing else; false when the text
// is none or the number does not fit.
bool ReadNumber(const WCHAR* text, bool isSigned, UINT* value) {
    const WCHAR* p = text;
    while (*p == L' ') ++p;
    bool negative = false;
    if (isSigned && (*p == L'-' || *p == L'+')) negative = *p++ == L'-';
    long long number = 0;
    const WCHAR* digits = p;
    while (*p >= L'0' && *p <= L'9') {
        number = number * 10 + (*p++ - L'0');
        if (number > 0xFFFFFFFFll) return false;
    }
    if (p == digits) return false;
    while (*p == L' ') ++p;
    if (*p != 0) return false;
    if (negative) number = -number;
    if (isSigned ? (number < -2147483648ll || number > 2147483647ll) : number > 0xFFFFFFFFll) return false;
    *value = static_cast<UINT>(number);
    return true;
}

}  // namespace

HWND WINAPI GetDlgItem(HWND dialog, int id) {
    sim::Window* window = sim::user::FindWindowRecord(dialog);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    for (HWND child : window->children)
        if (sim::Window* control = sim::user::FindWindowRecord(child); control != nullptr && control->id == id)
            return child;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND control) {
    sim::Window* window = sim::user::FindWindowRecord(control);
    if (window == nullptr || window->parent == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return window->id;
}

BOOL WINAPI SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr && SetWindowTextW(control, text);
}

UINT WINAPI GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int maxCount) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) {
        if (text != nullptr && maxCount > 0) text[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(control, text, maxCount));
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    std::wstring text = isSigned ? std::to_wstring(static_cast<int>(value)) : std::to_wstring(value);
    return SetDlgItemTextW(dialog, id, text.c_str());
}

UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated != nullptr) *translated = FALSE;
    WCHAR text[kNumberTextLength + 1] = {};
    if (GetDlgItem(dialog, id) == nullptr) return 0;
    GetDlgItemTextW(dialog, id, text, kNumberTextLength + 1);
    UINT value = 0;
    if (!ReadNumber(text, isSigned != FALSE, &value)) return 0;
    if (translated != nullptr) *translated = TRUE;
    return value;
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND button = GetDlgItem(dialog, id);
    if (button == nullptr) return FALSE;
    SendMessageW(button, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    return button == nullptr ? 0 : static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0));
}

// Every button whose id lies in the range hears whether it is the one.
BOOL WINAPI CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    sim::Window* window = sim::user::FindWindowRecord(dialog);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    std::vector<HWND> children = window->children;
    for (HWND child : children) {
        sim::Window* control = sim::user::FindWindowRecord(child);
        if (control == nullptr || control->id < firstId || control->id > lastId) continue;
        SendMessageW(child, BM_SETCHECK, control->id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

LRESULT WINAPI SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control == nullptr ? 0 : SendMessageW(control, message, wParam, lParam);
}
