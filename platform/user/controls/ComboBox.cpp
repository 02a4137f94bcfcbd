// The class "COMBOBOX" as a drop-down list (CBS_DROPDOWNLIST): a face that
// shows the selected item and a list that drops down over the dialog. The
// items live in that list, a list box in a pop-up of its own, and the CB_
// messages that fill and read them are its LB_ messages (CBS_SORT sorts it).
// The face is one line of the font high; a taller height given to the combo
// box (its template's or MoveWindow's) is the room its list may take below.
//
// The person opens the list with a tap on the face, Enter (the device's
// action key), F4, or Alt with Up or Down, and chooses with a tap on an item
// or with the keys: Up and Down move the selection in the open list, and
// Enter, F4 or Alt with an arrow close it keeping what was chosen. Escape, a
// tap outside the list (the face included; the tap goes nowhere else) and
// the focus going elsewhere (or the combo box hidden or disabled) close it
// as a cancel. While the list is closed,
// Up, Down, Home, End, PageUp, PageDown and a letter change the selection
// directly.
//
// The parent hears, in WM_COMMAND: CBN_DROPDOWN before the list shows;
// CBN_SELENDOK (or CBN_SELENDCANCEL) and then CBN_CLOSEUP when it closes;
// CBN_SELCHANGE for every change the person makes to the selection (after
// the close, for a tap on an item; after CBN_SELENDOK, for a key while the
// list is closed); CBN_SETFOCUS and CBN_KILLFOCUS. The program's
// CB_SHOWDROPDOWN opens and closes with the same notifications;
// CB_SETCURSEL and the other messages tell nothing.
#include <algorithm>

#include "device/DeviceInfo.h"
#include "sim/Device.h"
#include "sim/Journal.h"
#include "user/UserInternal.h"
#include "user/controls/ComboBoxPicture.h"
#include "user/controls/Control.h"
#include "user/controls/ListBoxPicture.h"

namespace sim::user {

namespace {

constexpr DWORD kUnmodelledStyles = CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE;
constexpr UINT kLastComboMessage = 0x0164;  // the end of the combo boxes' range of messages

void Redraw(HWND window) { InvalidateRect(window, nullptr, TRUE); }

int Selection(const ComboRecord& record) { return static_cast<int>(SendMessageW(record.list, LB_GETCURSEL, 0, 0)); }
int Count(const ComboRecord& record) { return static_cast<int>(SendMessageW(record.list, LB_GETCOUNT, 0, 0)); }

std::wstring ItemText(const ComboRecord& record, int index) {
    ListBoxRecord* items = ControlOf<ListBoxRecord>(record.list);
    return items != nullptr && items->items.Valid(index) ? items->items.At(index).text : std::wstring();
}

// The face shows the selected item: the window's text follows it, so that
// WM_GETTEXT reads it.
void ShowSelection(HWND window, const ComboRecord& record) {
    Window* self = FindWindowRecord(window);
    if (self == nullptr) return;
    std::wstring text = ItemText(record, Selection(record));
    if (self->text == text) return;
    self->text = text;
    Redraw(window);
}

int MeasureFaceHeight(const ComboRecord& record) { return MeasureInFont(record, record.faceHeight, &FaceHeightOf); }

void SetFaceHeight(HWND window, ComboRecord& record) {
    RECT outer;
    GetWindowRect(window, &outer);
    if (outer.bottom - outer.top == record.faceHeight) return;
    record.sizing = true;
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, record.faceHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    record.sizing = false;
}

// A height the program gives other than the face's becomes the list's room
// (when it is taller) and the combo box keeps the face's.
void KeepFaceHeight(HWND window, ComboRecord& record) {
    if (record.sizing) return;
    RECT outer;
    GetWindowRect(window, &outer);
    int height = outer.bottom - outer.top;
    if (height > record.faceHeight) record.droppedHeight = height - record.faceHeight;
    SetFaceHeight(window, record);
}

int DroppedWidth(HWND window, const ComboRecord& record) {
    RECT outer;
    GetWindowRect(window, &outer);
    return std::max<int>(record.droppedWidth, outer.right - outer.left);
}

// Where the open list goes on the screen: below the face, or above it when
// there is more room there; as many whole rows as the items need and the
// room given allows, at least one, and no more than the screen below the
// task bar holds.
RECT ListPlace(HWND window, const ComboRecord& record) {
    RECT face;
    GetWindowRect(window, &face);
    int itemHeight = std::max(1, static_cast<int>(SendMessageW(record.list, LB_GETITEMHEIGHT, 0, 0)));
    int frame = 2 * GetSystemMetrics(SM_CYBORDER);
    device::ScreenSize screen = device::Screen(Dev());
    int areaTop = device::TaskBarHeight(Dev()), areaBottom = screen.height;
    int below = areaBottom - face.bottom - frame, above = face.top - areaTop - frame;
    int room = std::max(itemHeight, record.droppedHeight - frame);
    int rows = std::clamp(Count(record), 1, std::max(1, room / itemHeight));
    bool downwards = rows * itemHeight <= below || below >= above;
    int fits = std::max(1, (downwards ? below : above) / itemHeight);
    rows = std::min(rows, fits);
    int height = rows * itemHeight + frame;
    int width = std::min(DroppedWidth(window, record), screen.width);
    int left = std::clamp<int>(face.left, 0, screen.width - width);
    int top = downwards ? face.bottom : face.top - height;
    return RECT{left, top, left + width, top + height};
}

void Drop(HWND window, ComboRecord& record, const char* by, bool penHeld) {
    if (record.dropped || record.list == nullptr) return;
    Notify(window, CBN_DROPDOWN);
    if (FindWindowRecord(window) == nullptr || record.dropped) return;
    if (by != nullptr) JournalPersonAction(window, "control-dropdown", std::string("by=") + by);
    RECT place = ListPlace(window, record);
    record.dropped = true;
    SetWindowPos(record.list, HWND_TOP, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOACTIVATE);
    int selected = Selection(record);
    SendMessageW(record.list, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, selected)), 0);
    if (ListBoxRecord* items = ControlOf<ListBoxRecord>(record.list)) {
        items->hot = ListItems::kNone;
        // The pen that opened the list may go on to an item and be lifted there.
        items->grip = penHeld ? ListGrip::Items : ListGrip::None;
    }
    ShowWindow(record.list, SW_SHOWNA);
    SetCapture(record.list);
    Redraw(window);
}

void CloseUp(HWND window, ComboRecord& record, bool ok, const char* by) {
    if (!record.dropped) return;
    record.dropped = false;
    if (by != nullptr) JournalPersonAction(window, "control-closeup", std::string("result=") + (ok ? "ok" : "cancel") + " by=" + by);
    Notify(window, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (FindWindowRecord(window) == nullptr) return;
    if (ListBoxRecord* items = ControlOf<ListBoxRecord>(record.list)) {
        items->hot = ListItems::kNone;
        items->grip = ListGrip::None;
    }
    ShowWindow(record.list, SW_HIDE);
    if (GetCapture() == record.list) ReleaseCapture();
    Redraw(window);
    Notify(window, CBN_CLOSEUP);
}

// The person moved the selection with a key or a letter.
void SelectByKey(HWND window, ComboRecord& record, int to) {
    if (to < 0 || to >= Count(record) || to == Selection(record)) return;
    SendMessageW(record.list, LB_SETCURSEL, static_cast<WPARAM>(to), 0);
    ShowSelection(window, record);
    JournalPersonAction(window, "control-select", "item=" + std::to_string(to) + " text=" + Quote(ItemText(record, to)) + " by=key");
    if (!record.dropped) Notify(window, CBN_SELENDOK);
    if (FindWindowRecord(window) != nullptr) Notify(window, CBN_SELCHANGE);
}

// The rows a page key moves over: those of the open list, or of the list as it would open.
int PageOf(HWND window, const ComboRecord& record) {
    RECT place = ListPlace(window, record);
    int itemHeight = std::max(1, static_cast<int>(SendMessageW(record.list, LB_GETITEMHEIGHT, 0, 0)));
    int rows = (place.bottom - place.top - 2 * GetSystemMetrics(SM_CYBORDER)) / itemHeight;
    return std::max(1, rows - 1);
}

void Toggle(HWND window, ComboRecord& record) {
    if (record.dropped) CloseUp(window, record, true, "key");
    else Drop(window, record, "key", false);
}

void OnKeyDown(HWND window, ComboRecord& record, WPARAM key) {
    switch (key) {
    case VK_F4:
        if (!record.extendedUi) Toggle(window, record);
        return;
    case VK_RETURN:
        Toggle(window, record);
        return;
    case VK_ESCAPE:
        CloseUp(window, record, false, "key");
        return;
    case VK_DOWN:
        if (record.extendedUi && !record.dropped) {
            Drop(window, record, "key", false);
            return;
        }
        break;
    default:
        break;
    }
    int to = KeyTarget(static_cast<unsigned>(key), Selection(record), Count(record), PageOf(window, record));
    if (to != ListItems::kNone) SelectByKey(window, record, to);
}

void OnChar(HWND window, ComboRecord& record, WCHAR character) {
    if (character < L' ') return;
    WCHAR text[2] = {character, 0};
    int found = static_cast<int>(
        SendMessageW(record.list, LB_FINDSTRING, static_cast<WPARAM>(Selection(record)), reinterpret_cast<LPARAM>(text)));
    if (found != LB_ERR) SelectByKey(window, record, found);
}

// Enter is the combo box's always (it opens and closes the list), Escape while the list is open.
UINT DialogCode(const ComboRecord& record, LPARAM lParam) {
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (message != nullptr && message->message == WM_KEYDOWN &&
        (message->wParam == VK_RETURN || (record.dropped && message->wParam == VK_ESCAPE)))
        code |= DLGC_WANTMESSAGE;
    return code;
}

void Created(HWND window, ComboRecord& record, const CREATESTRUCTW& create) {
    DWORD style = static_cast<DWORD>(create.style);
    DWORD type = style & CBS_DROPDOWNLIST;
    if (type == CBS_SIMPLE) Dev().NoteUnmodelled("COMBOBOX", "CBS_SIMPLE (a list always shown under an edit)");
    if (type == CBS_DROPDOWN) Dev().NoteUnmodelled("COMBOBOX", "CBS_DROPDOWN (the edit field)");
    if (style & kUnmodelledStyles) Dev().NoteUnmodelled("COMBOBOX", "style " + Hex(style & kUnmodelledStyles, 4));
    DWORD listStyle = WS_POPUP | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | (style & WS_VSCROLL) |
                      ((style & CBS_SORT) ? LBS_SORT : 0u) | ((style & CBS_HASSTRINGS) ? LBS_HASSTRINGS : 0u) |
                      ((style & CBS_DISABLENOSCROLL) ? LBS_DISABLENOSCROLL : 0u);
    record.list = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, L"ComboLBox", L"", listStyle, 0, 0, 0, 0, window,
                                  nullptr, create.hInstance, window);
    record.faceHeight = MeasureFaceHeight(record);
    KeepFaceHeight(window, record);
}

// The CB_ messages that are the list's LB_ ones.
UINT ListMessageOf(UINT message) {
    switch (message) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_RESETCONTENT: return LB_RESETCONTENT;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETCURSEL: return LB_GETCURSEL;
    case CB_SETCURSEL: return LB_SETCURSEL;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_SELECTSTRING: return LB_SELECTSTRING;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    case CB_GETTOPINDEX: return LB_GETTOPINDEX;
    case CB_SETTOPINDEX: return LB_SETTOPINDEX;
    case CB_INITSTORAGE: return LB_INITSTORAGE;
    default: return 0;
    }
}

LRESULT ComboMessage(HWND window, ComboRecord& record, UINT message, WPARAM wParam, LPARAM lParam) {
    if (UINT listMessage = ListMessageOf(message)) {
        LRESULT result = SendMessageW(record.list, listMessage, wParam, lParam);
        if (result == LB_ERRSPACE && (message == CB_ADDSTRING || message == CB_INSERTSTRING))
            Notify(window, static_cast<UINT>(CBN_ERRSPACE));
        ShowSelection(window, record);
        return result;
    }
    switch (message) {
    case CB_SHOWDROPDOWN:
        if (wParam) Drop(window, record, nullptr, false);
        else CloseUp(window, record, false, nullptr);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return record.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        if (lParam == 0) return CB_ERR;
        if (record.dropped) GetWindowRect(record.list, reinterpret_cast<RECT*>(lParam));
        else *reinterpret_cast<RECT*>(lParam) = ListPlace(window, record);
        return TRUE;
    case CB_SETDROPPEDWIDTH:
        if (static_cast<int>(wParam) < 0) return CB_ERR;
        record.droppedWidth = static_cast<int>(wParam);
        return DroppedWidth(window, record);
    case CB_GETDROPPEDWIDTH:
        return DroppedWidth(window, record);
    case CB_GETITEMHEIGHT:
        if (static_cast<int>(wParam) == -1) return record.faceHeight - 2 * GetSystemMetrics(SM_CYBORDER);
        return SendMessageW(record.list, LB_GETITEMHEIGHT, 0, 0);
    case CB_SETEXTENDEDUI:
        record.extendedUi = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return record.extendedUi ? TRUE : FALSE;
    case CB_LIMITTEXT:
        return TRUE;  // a drop-down list has no edit to limit
    case CB_GETEDITSEL:
    case CB_SETEDITSEL:
        return CB_ERR;
    default:
        Dev().NoteUnmodelled("COMBOBOX", MessageName(message));
        return CB_ERR;
    }
}

LRESULT CALLBACK ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        AttachControl<ComboRecord>(window);
        if (Window* self = FindWindowRecord(window)) self->text.clear();
    }
    ComboRecord* record = ControlOf<ComboRecord>(window);
    if (record == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message >= CB_GETEDITSEL && message <= kLastComboMessage) return ComboMessage(window, *record, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        Created(window, *record, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
        return record->list != nullptr ? 0 : -1;
    case WM_DESTROY:
        if (record->list != nullptr && IsWindow(record->list)) DestroyWindow(record->list);
        record->list = nullptr;
        record->dropped = false;
        return 0;
    case WM_GETDLGCODE:
        return DialogCode(*record, lParam);
    case WM_SETFONT:
        ControlDefault(window, message, wParam, lParam);
        SendMessageW(record->list, WM_SETFONT, wParam, FALSE);
        record->faceHeight = MeasureFaceHeight(*record);
        SetFaceHeight(window, *record);  // the font changes the face, not the list's room
        return 0;
    case WM_SIZE:
        KeepFaceHeight(window, *record);
        return 0;
    case WM_SETTEXT:
        Dev().NoteUnmodelled("COMBOBOX", "WM_SETTEXT on a drop-down list");
        return CB_ERR;
    case WM_KEYDOWN:
        OnKeyDown(window, *record, wParam);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            Toggle(window, *record);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_CHAR:
        OnChar(window, *record, static_cast<WCHAR>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        if (FindWindowRecord(window) == nullptr || GetFocus() != window) return 0;
        if (record->dropped) CloseUp(window, *record, false, "pen");
        else Drop(window, *record, "pen", true);
        return 0;
    case WM_ENABLE:
    case WM_SHOWWINDOW:
        if (!wParam) CloseUp(window, *record, false, nullptr);
        return ControlDefault(window, message, wParam, lParam);
    case WM_SETFOCUS:
        ControlDefault(window, message, wParam, lParam);
        Notify(window, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        CloseUp(window, *record, false, nullptr);
        ControlDefault(window, message, wParam, lParam);
        Notify(window, CBN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        PaintControl(window, WM_CTLCOLORLISTBOX,
                     [&](HDC dc, const RECT& client, HBRUSH brush) { PaintComboBox(window, *record, dc, client, brush); });
        return 0;
    default:
        return ControlDefault(window, message, wParam, lParam);
    }
}

ComboRecord* ComboOf(HWND combo) { return ControlOf<ComboRecord>(combo); }

}  // namespace

void ComboListChosen(HWND combo, int item) {
    ComboRecord* record = ComboOf(combo);
    if (record == nullptr || !record->dropped) return;
    bool changed = item != Selection(*record);
    if (changed) {
        SendMessageW(record->list, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
        ShowSelection(combo, *record);
        JournalPersonAction(combo, "control-select", "item=" + std::to_string(item) + " text=" + Quote(ItemText(*record, item)) + " by=pen");
    }
    CloseUp(combo, *record, true, "pen");
    if (changed && FindWindowRecord(combo) != nullptr) Notify(combo, CBN_SELCHANGE);
}

void ComboListTouchedOutside(HWND combo) {
    if (ComboRecord* record = ComboOf(combo)) CloseUp(combo, *record, false, "pen");
}

void ComboListLostPen(HWND combo) {
    if (ComboRecord* record = ComboOf(combo)) CloseUp(combo, *record, false, nullptr);
}

void RegisterComboBoxClass() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &ComboBoxProc;
    windowClass.lpszClassName = L"COMBOBOX";
    RegisterSystemClass(windowClass);
}

}  // namespace sim::user
