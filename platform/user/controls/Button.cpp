// The class "BUTTON": push buttons (the default one drawn heavier), check
// boxes (two or three states, automatic or left to the program), radio
// buttons (an automatic one checks itself and clears the others of its
// group) and group boxes. A button is pressed with the pen (down and up on
// it; leaving it while down lets go) or with Space, and then tells its
// parent BN_CLICKED; BM_CLICK does the same for the program. A radio
// button's tab stop follows its check mark, so that Tab reaches the checked
// one of a group.
#include "sim/Device.h"
#include "user/MenuState.h"
#include "user/UserInternal.h"
#include "user/controls/ButtonPicture.h"
#include "user/controls/Control.h"

namespace sim::user {

namespace {

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

bool Modelled(DWORD type) { return type <= BS_GROUPBOX || type == BS_AUTORADIOBUTTON; }

void Redraw(HWND window) { InvalidateRect(window, nullptr, TRUE); }

void SetPushed(HWND window, ButtonRecord& record, bool pushed) {
    if (record.pushed == pushed) return;
    record.pushed = pushed;
    Redraw(window);
}

bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsCheckBox(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

void SetCheck(HWND window, ButtonRecord& record, WPARAM value) {
    DWORD type = StyleOf(window) & BS_TYPEMASK;
    if (!IsRadio(type) && !IsCheckBox(type)) return;
    UINT most = type == BS_3STATE || type == BS_AUTO3STATE ? BST_INDETERMINATE : BST_CHECKED;
    UINT check = std::min<UINT>(static_cast<UINT>(value), most);
    if (IsRadio(type)) {
        DWORD style = StyleOf(window);
        SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(check ? style | WS_TABSTOP : style & ~WS_TABSTOP));
    }
    if (record.check == check) return;
    record.check = check;
    Redraw(window);
}

// The other automatic radio buttons of the group lose their check mark.
void ClearGroup(HWND window) {
    HWND parent = GetParent(window);
    for (HWND other = GetNextDlgGroupItem(parent, window, FALSE); other != nullptr && other != window;
         other = GetNextDlgGroupItem(parent, other, FALSE)) {
        if ((StyleOf(other) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// The click of a button: an automatic one changes its check mark, then the
// parent hears of it; the person's click is a journal line before that.
void Click(HWND window, ButtonRecord& record, bool byPerson) {
    DWORD type = StyleOf(window) & BS_TYPEMASK;
    if (type == BS_AUTOCHECKBOX) SetCheck(window, record, record.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    if (type == BS_AUTO3STATE) SetCheck(window, record, (record.check + 1) % 3);
    if (type == BS_AUTORADIOBUTTON) {
        SetCheck(window, record, BST_CHECKED);
        ClearGroup(window);
    }
    if (byPerson) {
        std::string details = "text=" + Quote(FindWindowRecord(window)->text);
        if (IsRadio(type) || IsCheckBox(type)) details += " check=" + std::to_string(record.check);
        JournalPersonAction(window, "control-click", details);
    }
    Notify(window, BN_CLICKED);
}

UINT DialogCode(HWND window) {
    DWORD type = StyleOf(window) & BS_TYPEMASK;
    switch (KindOf(StyleOf(window))) {
    case ButtonKind::Push:
        if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return DLGC_BUTTON;
    case ButtonKind::PushLike:  // a check box or radio button that looks like a push button
        return DLGC_BUTTON | (IsRadio(type) ? DLGC_RADIOBUTTON : 0u);
    case ButtonKind::Radio:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case ButtonKind::Group:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

bool Inside(HWND window, LPARAM point) {
    RECT client;
    GetClientRect(window, &client);
    int x = static_cast<short>(LOWORD(point)), y = static_cast<short>(HIWORD(point));
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        AttachControl<ButtonRecord>(window);
        // A group box is a frame the controls in it show through.
        const CREATESTRUCTW& create = *reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if ((static_cast<DWORD>(create.style) & BS_TYPEMASK) == BS_GROUPBOX) FindWindowRecord(window)->transparent = true;
    }
    ButtonRecord* record = ControlOf<ButtonRecord>(window);
    if (record == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: {
        DWORD style = static_cast<DWORD>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->style);
        if (!Modelled(style & BS_TYPEMASK)) Dev().NoteUnmodelled("BUTTON", "type " + Hex(style & BS_TYPEMASK, 2));
        if (style & BS_BITMAP) Dev().NoteUnmodelled("BUTTON", "BS_BITMAP");
        return 0;
    }
    case WM_GETDLGCODE:
        return DialogCode(window);
    case BM_GETCHECK:
        return record->check;
    case BM_SETCHECK:
        SetCheck(window, *record, wParam);
        return 0;
    case BM_GETSTATE:
        return record->check | (record->pushed ? BST_PUSHED : 0) | (GetFocus() == window ? BST_FOCUS : 0);
    case BM_SETSTATE:
        SetPushed(window, *record, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        SetWindowLongW(window, GWL_STYLE, static_cast<LONG>((StyleOf(window) & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        if (lParam) Redraw(window);
        return 0;
    case BM_CLICK:
        if (IsWindowEnabled(window)) Click(window, *record, false);
        return 0;
    case BM_SETIMAGE:
    case BM_GETIMAGE:
        if (wParam != IMAGE_ICON) {
            Dev().NoteUnmodelled("BUTTON", "an image of type " + std::to_string(wParam));
            return 0;
        }
        if (message == BM_SETIMAGE) {
            HICON previous = record->icon;
            record->icon = reinterpret_cast<HICON>(lParam);
            Redraw(window);
            return reinterpret_cast<LRESULT>(previous);
        }
        return reinterpret_cast<LRESULT>(record->icon);
    case WM_LBUTTONDOWN:
        SetFocus(window);
        SetCapture(window);
        SetPushed(window, *record, true);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == window) SetPushed(window, *record, Inside(window, lParam));
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() != window) return 0;
        ReleaseCapture();
        if (Inside(window, lParam)) {
            SetPushed(window, *record, false);
            Click(window, *record, true);
        }
        return 0;
    case WM_CAPTURECHANGED:
        SetPushed(window, *record, false);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) SetPushed(window, *record, true);
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && record->pushed) {
            SetPushed(window, *record, false);
            Click(window, *record, true);
        }
        return 0;
    case WM_SETFOCUS:
        ControlDefault(window, message, wParam, lParam);
        if (StyleOf(window) & BS_NOTIFY) Notify(window, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        SetPushed(window, *record, false);
        ControlDefault(window, message, wParam, lParam);
        if (StyleOf(window) & BS_NOTIFY) Notify(window, BN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        PaintControl(window, WM_CTLCOLORBTN,
                     [&](HDC dc, const RECT& client, HBRUSH brush) { PaintButton(window, *record, dc, client, brush); });
        return 0;
    default:
        return ControlDefault(window, message, wParam, lParam);
    }
}

}  // namespace

void ButtonRecord::VisibleTexts(HWND handle, std::vector<VisibleText>* texts) const {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) return;
    VisibleText label;
    // An empty text tells that a button showing an icon shows no text.
    if (icon == nullptr) label.text = WithoutPrefixes(window->text);
    label.rect = ClientRect(*window);
    label.label = KindOf(window->style) == ButtonKind::Group;
    texts->push_back(label);
}

ButtonKind KindOf(DWORD style) {
    DWORD type = style & BS_TYPEMASK;
    if (type == BS_GROUPBOX) return ButtonKind::Group;
    bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    bool check = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
    if ((radio || check) && (style & BS_PUSHLIKE)) return ButtonKind::PushLike;
    if (radio) return ButtonKind::Radio;
    if (check) return ButtonKind::Check;
    return ButtonKind::Push;
}

void RegisterButtonClass() {
    WNDCLASSW windowClass{};
    windowClass.style = CS_PARENTDC;
    windowClass.lpfnWndProc = &ButtonProc;
    windowClass.lpszClassName = L"BUTTON";
    RegisterSystemClass(windowClass);
}

}  // namespace sim::user
