// The common controls' up-down control ("msctls_updown32", UPDOWN_CLASS):
// two arrow buttons, one above the other (side by side with UDS_HORZ), that
// step a position within a range. The range runs from its lower to its upper
// end, either way round: the up (right) arrow goes towards the upper end. As
// made it is 100 to 0, so that the up arrow counts down until the program
// sets a range. UDS_WRAP goes round at the ends; without it the position
// stops there.
//
// Before each step the parent is sent UDN_DELTAPOS (WM_NOTIFY with NMUPDOWN)
// and may refuse it by answering nonzero, or change the step; after it, and
// also after a refused one, WM_VSCROLL (WM_HSCROLL with UDS_HORZ) with
// SB_THUMBPOSITION and the position, then SB_ENDSCROLL when the pen is
// lifted or the key let go.
//
// A buddy (UDM_SETBUDDY, or with UDS_AUTOBUDDY the control made before it)
// shows the position: with UDS_SETBUDDYINT the up-down writes it as the
// buddy's text (in groups of three digits with commas, unless
// UDS_NOTHOUSANDS; "0x" and four hexadecimal digits in base 16) and reads a
// number typed there before it steps. UDS_ALIGNRIGHT and UDS_ALIGNLEFT put
// the up-down at that side of the buddy and take its width from the buddy.
// With UDS_ARROWKEYS the buddy's Up and Down (Left and Right with UDS_HORZ)
// step it. A list box as buddy, as the Smartphone's spinner has it, is
// stepped through its items instead: its selection is the position and its
// parent hears LBN_SELCHANGE.
//
// The pen: a touch on an arrow steps once, holding it steps again after half
// a second and then ten times a second, by more the longer it is held
// (UDM_SETACCEL; by 1, after 2 seconds by 5, after 5 seconds by 20).
#include <algorithm>
#include <cwctype>
#include <vector>

#include "device/Locales.h"
#include "sim/Device.h"
#include "sim/Journal.h"
#include "sim/Text.h"
#include "user/UserInternal.h"
#include "user/controls/Control.h"

namespace sim::user {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 500;
constexpr UINT kRepeatMs = 100;
constexpr LCID kEnglish = 0x09;  // the primary language of an LCID

struct UpDownRecord : ControlRecord {
    int lower = 100, upper = 0, position = 0;
    HWND buddy = nullptr;
    WNDPROC buddyProc = nullptr;  // the buddy's own procedure, under ours with UDS_ARROWKEYS
    int base = 10;
    int held = 0;                 // the arrow the pen holds: +1 up (right), -1 down (left)
    bool over = false;            // the pen is over the arrow it holds
    DWORD heldSince = 0;
    std::vector<UDACCEL> accelerations{{0, 1}, {2, 5}, {5, 20}};
};

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

bool IsClass(HWND window, const wchar_t* name) {
    Window* record = FindWindowRecord(window);
    return record != nullptr && SameNoCase(record->windowClass->name, name);
}
bool ListBuddy(const UpDownRecord& record) { return IsClass(record.buddy, L"LISTBOX"); }

int Low(const UpDownRecord& record) { return std::min(record.lower, record.upper); }
int High(const UpDownRecord& record) { return std::max(record.lower, record.upper); }

std::wstring Format(const UpDownRecord& record, DWORD style) {
    WCHAR buffer[16];
    if (record.base == 16) {
        wsprintfW(buffer, L"0x%04X", static_cast<unsigned>(record.position) & 0xFFFFu);
        return buffer;
    }
    wsprintfW(buffer, L"%d", std::abs(record.position));
    std::wstring digits = buffer, text;
    bool grouped = digits.size() > 3 && !(style & UDS_NOTHOUSANDS);
    // The profiles' locales do not say how they group digits; English does it with commas.
    if (grouped && (device::DeviceLcid(Dev()) & 0x3FF) != kEnglish)
        Dev().NoteUnmodelled("msctls_updown32", "the digit grouping of locale " + Hex(device::DeviceLcid(Dev()), 4));
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0 && grouped) text += L',';
        text += digits[i];
    }
    return record.position < 0 ? L"-" + text : text;
}

// The number in the buddy's text, as Format writes it or as the person typed
// it; false for a text that is no number of the range.
bool Parse(const UpDownRecord& record, const std::wstring& text, int* value) {
    size_t at = 0;
    bool negative = false;
    if (record.base == 10 && at < text.size() && (text[at] == L'-' || text[at] == L'+')) negative = text[at++] == L'-';
    if (record.base == 16 && text.size() > at + 1 && text[at] == L'0' && (text[at + 1] == L'x' || text[at + 1] == L'X'))
        at += 2;
    long long number = 0;
    bool digits = false;
    for (; at < text.size(); ++at) {
        wchar_t c = text[at];
        if (record.base == 10 && c == L',') continue;
        int digit = c >= L'0' && c <= L'9' ? c - L'0' : record.base == 16 && std::iswxdigit(c) ? 10 + (std::towlower(c) - L'a') : -1;
        if (digit < 0) return false;
        number = number * record.base + digit;
        if (number > 0x7FFFFFFFLL) return false;
        digits = true;
    }
    if (!digits) return false;
    if (negative) number = -number;
    if (number < Low(record) || number > High(record)) return false;
    *value = static_cast<int>(number);
    return true;
}

bool ShowsInteger(HWND window, const UpDownRecord& record) {
    return record.buddy != nullptr && IsWindow(record.buddy) && (StyleOf(window) & UDS_SETBUDDYINT) && !ListBuddy(record);
}

// Takes a number typed into the buddy; false when its text is none.
bool ReadBuddy(HWND window, UpDownRecord& record) {
    if (!ShowsInteger(window, record)) return true;
    Window* buddy = FindWindowRecord(record.buddy);
    int value = 0;
    if (!Parse(record, buddy->text, &value)) return false;
    record.position = value;
    return true;
}

void WriteBuddy(HWND window, const UpDownRecord& record) {
    if (ShowsInteger(window, record)) SetWindowTextW(record.buddy, Format(record, StyleOf(window)).c_str());
}

// Moves the position by delta: round at the ends with UDS_WRAP, else up to
// them. True when it moved.
bool Offset(HWND window, UpDownRecord& record, int delta, int low, int high) {
    long long moved = static_cast<long long>(record.position) + delta;
    bool wrap = (StyleOf(window) & UDS_WRAP) != 0;
    if (moved > high) moved = wrap ? low : high;
    if (moved < low) moved = wrap ? high : low;
    if (moved == record.position) return false;
    record.position = static_cast<int>(moved);
    return true;
}

void TellParent(HWND window, const UpDownRecord& record, int code) {
    HWND parent = GetParent(window);
    if (parent == nullptr) return;
    UINT message = (StyleOf(window) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    SendMessageW(parent, message, MAKEWPARAM(code, static_cast<WORD>(record.position)), reinterpret_cast<LPARAM>(window));
}

// One step towards the upper end (+1) or the lower one (-1), by `increment`.
void Step(HWND window, UpDownRecord& record, int direction, int increment, const char* by) {
    if (!IsWindowEnabled(window)) return;
    bool list = ListBuddy(record);
    int low = Low(record), high = High(record), delta = direction * increment;
    if (list) {
        int count = static_cast<int>(SendMessageW(record.buddy, LB_GETCOUNT, 0, 0));
        if (count <= 0) return;
        low = 0;
        high = count - 1;
        record.position = std::max(0, static_cast<int>(SendMessageW(record.buddy, LB_GETCURSEL, 0, 0)));
    } else {
        ReadBuddy(window, record);
        if (record.upper < record.lower) delta = -delta;
    }
    NMUPDOWN change{};
    change.hdr.code = UDN_DELTAPOS;
    change.iPos = record.position;
    change.iDelta = delta;
    bool refused = NotifyParent(window, change.hdr) != 0;
    if (FindWindowRecord(window) == nullptr) return;
    bool moved = !refused && Offset(window, record, change.iDelta, low, high);
    JournalPersonAction(window, "control-spin",
                        std::string("step=") + (direction > 0 ? "up" : "down") + " pos=" + std::to_string(record.position) +
                            (refused ? " refused=yes" : "") + " by=" + by);
    // The buddy's change reaches the parent, which may take the up-down away.
    if (moved && list) {
        SendMessageW(record.buddy, LB_SETCURSEL, static_cast<WPARAM>(record.position), 0);
        Notify(record.buddy, LBN_SELCHANGE);
    } else if (moved) {
        WriteBuddy(window, record);
    }
    if (FindWindowRecord(window) != nullptr) TellParent(window, record, SB_THUMBPOSITION);
}

// The increment after the arrow has been held this long.
int IncrementAfter(const UpDownRecord& record, DWORD heldMs) {
    int increment = 1;
    for (const UDACCEL& acceleration : record.accelerations)
        if (heldMs >= acceleration.nSec * 1000u) increment = static_cast<int>(acceleration.nInc);
    return std::max(1, increment);
}

void UnhookBuddy(UpDownRecord& record) {
    if (record.buddy != nullptr && record.buddyProc != nullptr && IsWindow(record.buddy))
        SetWindowLongW(record.buddy, GWL_WNDPROC, CookieOf(record.buddyProc));
    record.buddyProc = nullptr;
}

UpDownRecord* UpDownOfBuddy(HWND buddy, HWND* upDown) {
    HWND parent = GetParent(buddy);
    Window* parentWindow = FindWindowRecord(parent);
    if (parentWindow == nullptr) return nullptr;
    for (HWND child : parentWindow->children) {
        UpDownRecord* record = ControlOf<UpDownRecord>(child);
        if (record != nullptr && record->buddy == buddy && record->buddyProc != nullptr) {
            *upDown = child;
            return record;
        }
    }
    return nullptr;
}

// The buddy's procedure under UDS_ARROWKEYS: its arrows step the up-down.
LRESULT CALLBACK BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND upDown = nullptr;
    UpDownRecord* record = UpDownOfBuddy(buddy, &upDown);
    if (record == nullptr) return DefWindowProcW(buddy, message, wParam, lParam);
    bool horizontal = (StyleOf(upDown) & UDS_HORZ) != 0;
    WPARAM upKey = horizontal ? VK_RIGHT : VK_UP, downKey = horizontal ? VK_LEFT : VK_DOWN;
    if (message == WM_KEYDOWN && wParam == VK_RETURN && (StyleOf(upDown) & UDS_EXPANDABLE))
        Dev().NoteUnmodelled("msctls_updown32", "UDS_EXPANDABLE (the buddy's items in a list of the whole screen)");
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && (wParam == upKey || wParam == downKey)) {
        if (message == WM_KEYDOWN) Step(upDown, *record, wParam == upKey ? 1 : -1, 1, "key");
        else TellParent(upDown, *record, SB_ENDSCROLL);
        return 0;
    }
    return CallWindowProcW(record->buddyProc, buddy, message, wParam, lParam);
}

// Places the up-down beside its buddy, which gives up that much of its width.
void Align(HWND window, const UpDownRecord& record) {
    DWORD style = StyleOf(window);
    if (!(style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)) || record.buddy == nullptr) return;
    Window* parent = FindWindowRecord(GetParent(record.buddy));
    if (parent == nullptr) return;
    RECT buddy, own;
    GetWindowRect(record.buddy, &buddy);
    GetWindowRect(window, &own);
    POINT origin = ClientOrigin(*parent);
    buddy = RECT{buddy.left - origin.x, buddy.top - origin.y, buddy.right - origin.x, buddy.bottom - origin.y};
    int width = own.right > own.left ? own.right - own.left : GetSystemMetrics(SM_CXVSCROLL);
    width = std::min<int>(width, buddy.right - buddy.left);
    int x = 0;
    if (style & UDS_ALIGNLEFT) {
        x = buddy.left;
        buddy.left += width;
    } else {
        buddy.right -= width;
        x = buddy.right;
    }
    SetWindowPos(record.buddy, nullptr, buddy.left, buddy.top, buddy.right - buddy.left, buddy.bottom - buddy.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(window, nullptr, x, buddy.top, width, buddy.bottom - buddy.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND SetBuddy(HWND window, UpDownRecord& record, HWND buddy) {
    HWND previous = record.buddy;
    UnhookBuddy(record);
    record.buddy = IsWindow(buddy) ? buddy : nullptr;
    if (record.buddy == nullptr) return previous;
    if (StyleOf(window) & UDS_ARROWKEYS) {
        LONG own = SetWindowLongW(record.buddy, GWL_WNDPROC, CookieOf(&BuddyProc));
        record.buddyProc = ProcFromCookie(static_cast<uint32_t>(own));
    }
    Align(window, record);
    return previous;
}

// The arrow at a point of the client area: +1 the up (right) one, -1 the down (left) one, 0 none.
int ArrowAt(HWND window, POINT point) {
    RECT client;
    GetClientRect(window, &client);
    if (point.x < client.left || point.x >= client.right || point.y < client.top || point.y >= client.bottom) return 0;
    if (StyleOf(window) & UDS_HORZ) return point.x < (client.left + client.right) / 2 ? -1 : 1;
    return point.y < (client.top + client.bottom) / 2 ? 1 : -1;
}

void Paint(HWND window, const UpDownRecord& record, HDC dc, const RECT& client, HBRUSH brush) {
    FillRect(dc, &client, brush);
    bool horizontal = (StyleOf(window) & UDS_HORZ) != 0;
    UINT inactive = IsWindowEnabled(window) ? 0u : static_cast<UINT>(DFCS_INACTIVE);
    int middleX = (client.left + client.right) / 2, middleY = (client.top + client.bottom) / 2;
    RECT up = horizontal ? RECT{middleX, client.top, client.right, client.bottom}
                         : RECT{client.left, client.top, client.right, middleY};
    RECT down = horizontal ? RECT{client.left, client.top, middleX, client.bottom}
                           : RECT{client.left, middleY, client.right, client.bottom};
    UINT upPushed = record.held > 0 && record.over ? static_cast<UINT>(DFCS_PUSHED) : 0u;
    UINT downPushed = record.held < 0 && record.over ? static_cast<UINT>(DFCS_PUSHED) : 0u;
    DrawFrameControl(dc, &up, DFC_SCROLL, (horizontal ? DFCS_SCROLLRIGHT : DFCS_SCROLLUP) | upPushed | inactive);
    DrawFrameControl(dc, &down, DFC_SCROLL, (horizontal ? DFCS_SCROLLLEFT : DFCS_SCROLLDOWN) | downPushed | inactive);
}

POINT PointOf(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

void LetGo(HWND window, UpDownRecord& record) {
    if (record.held == 0) return;
    record.held = 0;
    record.over = false;
    KillTimer(window, kRepeatTimer);
    InvalidateRect(window, nullptr, TRUE);
}

void OnPenDown(HWND window, UpDownRecord& record, POINT point) {
    int arrow = ArrowAt(window, point);
    if (arrow == 0 || !IsWindowEnabled(window)) return;
    if (IsClass(record.buddy, L"EDIT") || IsClass(record.buddy, L"LISTBOX")) SetFocus(record.buddy);
    if (FindWindowRecord(window) == nullptr) return;
    SetCapture(window);
    record.held = arrow;
    record.over = true;
    record.heldSince = GetTickCount();
    InvalidateRect(window, nullptr, TRUE);
    Step(window, record, arrow, 1, "pen");
    if (FindWindowRecord(window) != nullptr && record.held != 0) SetTimer(window, kRepeatTimer, kFirstRepeatMs, nullptr);
}

void OnTimer(HWND window, UpDownRecord& record) {
    if (record.held == 0) {
        KillTimer(window, kRepeatTimer);
        return;
    }
    SetTimer(window, kRepeatTimer, kRepeatMs, nullptr);
    if (record.over) Step(window, record, record.held, IncrementAfter(record, GetTickCount() - record.heldSince), "pen");
}

LRESULT RangeMessage(HWND window, UpDownRecord& record, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case UDM_SETRANGE:
        record.upper = static_cast<short>(LOWORD(lParam));
        record.lower = static_cast<short>(HIWORD(lParam));
        return 0;
    case UDM_SETRANGE32:
        record.lower = static_cast<int>(static_cast<INT_PTR>(wParam));
        record.upper = static_cast<int>(lParam);
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(static_cast<short>(record.upper), static_cast<short>(record.lower));
    case UDM_GETRANGE32:
        if (wParam != 0) *reinterpret_cast<int*>(wParam) = record.lower;
        if (lParam != 0) *reinterpret_cast<int*>(lParam) = record.upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        int previous = record.position;
        int wanted = message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
        record.position = std::clamp(wanted, Low(record), High(record));
        if (ListBuddy(record)) SendMessageW(record.buddy, LB_SETCURSEL, static_cast<WPARAM>(record.position), 0);
        else WriteBuddy(window, record);
        return message == UDM_SETPOS ? static_cast<short>(previous) : previous;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
        bool ok = true;
        if (ListBuddy(record)) record.position = static_cast<int>(SendMessageW(record.buddy, LB_GETCURSEL, 0, 0));
        else ok = ReadBuddy(window, record);
        if (message == UDM_GETPOS) return MAKELONG(static_cast<short>(record.position), ok ? 0 : 1);
        if (lParam != 0) *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
        return record.position;
    }
    default:
        return 0;
    }
}

LRESULT UpDownMessage(HWND window, UpDownRecord& record, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case UDM_SETBUDDY:
        return reinterpret_cast<LRESULT>(SetBuddy(window, record, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(record.buddy);
    case UDM_SETBASE: {
        if (wParam != 10 && wParam != 16) return 0;
        int previous = record.base;
        record.base = static_cast<int>(wParam);
        WriteBuddy(window, record);
        return previous;
    }
    case UDM_GETBASE:
        return record.base;
    case UDM_SETACCEL: {
        const UDACCEL* given = reinterpret_cast<const UDACCEL*>(lParam);
        if (given == nullptr || wParam == 0) return FALSE;
        record.accelerations.assign(given, given + wParam);
        return TRUE;
    }
    case UDM_GETACCEL: {
        UDACCEL* out = reinterpret_cast<UDACCEL*>(lParam);
        size_t count = std::min<size_t>(wParam, record.accelerations.size());
        for (size_t i = 0; out != nullptr && i < count; ++i) out[i] = record.accelerations[i];
        return static_cast<LRESULT>(record.accelerations.size());
    }
    default:
        return RangeMessage(window, record, message, wParam, lParam);
    }
}

LRESULT CALLBACK UpDownProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) AttachControl<UpDownRecord>(window);
    UpDownRecord* record = ControlOf<UpDownRecord>(window);
    if (record == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message >= UDM_SETRANGE && message <= UDM_GETPOS32) return UpDownMessage(window, *record, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        if (StyleOf(window) & UDS_AUTOBUDDY) SetBuddy(window, *record, GetWindow(window, GW_HWNDPREV));
        return 0;
    case WM_DESTROY:
        UnhookBuddy(*record);
        LetGo(window, *record);
        return 0;
    case WM_GETDLGCODE:
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnPenDown(window, *record, PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == window && record->held != 0) {
            bool over = ArrowAt(window, PointOf(lParam)) == record->held;
            if (over != record->over) {
                record->over = over;
                InvalidateRect(window, nullptr, TRUE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() != window) return 0;
        ReleaseCapture();
        LetGo(window, *record);
        TellParent(window, *record, SB_ENDSCROLL);
        return 0;
    case WM_CAPTURECHANGED:
        LetGo(window, *record);
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer) OnTimer(window, *record);
        return 0;
    case WM_ENABLE:
        if (!wParam) LetGo(window, *record);
        return ControlDefault(window, message, wParam, lParam);
    case WM_PAINT:
        PaintControl(window, WM_CTLCOLORSTATIC,
                     [&](HDC dc, const RECT& client, HBRUSH brush) { Paint(window, *record, dc, client, brush); });
        return 0;
    default:
        return ControlDefault(window, message, wParam, lParam);
    }
}

}  // namespace

void RegisterUpDownClass() {
    WNDCLASSW windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &UpDownProc;
    windowClass.lpszClassName = UPDOWN_CLASSW;
    RegisterSystemClass(windowClass);
}

}  // namespace sim::user

HWND WINAPI CreateUpDownControl(DWORD style, int x, int y, int cx, int cy, HWND parent, int id, HINSTANCE instance,
                                HWND buddy, int upper, int lower, int position) {
    HWND window = CreateWindowExW(0, UPDOWN_CLASSW, L"", style, x, y, cx, cy, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (window == nullptr) return nullptr;
    if (buddy != nullptr) SendMessageW(window, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    SendMessageW(window, UDM_SETRANGE, 0, MAKELONG(static_cast<short>(upper), static_cast<short>(lower)));
    SendMessageW(window, UDM_SETPOS, 0, MAKELONG(static_cast<short>(position), 0));
    return window;
}
