// The class "STATIC": a text (left, centred or right, word-wrapped unless
// SS_LEFTNOWORDWRAP or SS_SIMPLE, one line centred down with
// SS_CENTERIMAGE), an icon (SS_ICON: from the program's resources by the
// template's number or name, or STM_SETICON / STM_SETIMAGE), or a plain
// rectangle or frame. It takes no keys; with SS_NOTIFY a tap tells the
// parent STN_CLICKED.
#include "sim/Device.h"
#include "user/MenuState.h"
#include "user/Painting.h"
#include "user/UserInternal.h"
#include "user/controls/Control.h"

namespace sim::user {

namespace {

// `icon` is the one drawn, `loadedIcon` the one LoadNamedIcon got. SetIcon changes only `icon`, so
// the loaded one is still known at WM_NCDESTROY after a program has put its own in its place.
struct StaticRecord : ControlRecord {
    HICON icon = nullptr;
    HICON loadedIcon = nullptr;  // loaded from the template's name: the control's own, destroyed with it
    // Its text as drawn: the '&' prefixes taken out unless SS_NOPREFIX; an icon shows none.
    void VisibleTexts(HWND handle, std::vector<VisibleText>* texts) const override {
        Window* window = FindWindowRecord(handle);
        if (window == nullptr) return;
        VisibleText text;
        DWORD style = window->style;
        // An icon static still gets an entry, with its rectangle and an empty text.
        if ((style & SS_TYPEMASK) != SS_ICON)
            text.text = (style & SS_NOPREFIX) ? window->text : WithoutPrefixes(window->text);
        // The whole client area, not the smaller room the text itself takes.
        text.rect = ClientRect(*window);
        texts->push_back(text);
    }
};

DWORD TypeOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & SS_TYPEMASK; }

// The first test relies on the SS_ types from SS_LEFT to SS_WHITEFRAME being numbered 0 to 9
// without a gap. Another type is noted at WM_CREATE, yet the control is created and Paint treats
// it as text.
bool Modelled(DWORD type) {
    return type <= SS_WHITEFRAME || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

// An icon static's name: a number (0xFFFF and the number, as the template
// gives it) or a name of the program's resources.
void LoadNamedIcon(HWND window, StaticRecord& record, const CREATESTRUCTW& create) {
    LPCWSTR name = create.lpszName;
    // The order matters: a small number passed as a pointer must be ruled out before name[0] is
    // read.
    if (name == nullptr || IS_INTRESOURCE(name) || name[0] == 0) return;
    // After 0xFFFF the next character is the resource's number: 0xFFFF, 101 asks for icon 101.
    LPCWSTR resource = name[0] == 0xFFFF ? MAKEINTRESOURCEW(name[1]) : name;
    record.loadedIcon = record.icon = LoadIconW(create.hInstance, resource);
    // The name tells which resource to load and is no caption, so it is taken out of the window's
    // text, even when loading fails.
    if (Window* self = FindWindowRecord(window)) self->text.clear();
    // The control takes the icon's size.
    if (record.icon != nullptr && !(create.style & SS_CENTERIMAGE))
        SetWindowPos(window, nullptr, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Serves STM_SETICON and STM_SETIMAGE. The previous icon goes back to the sender and is not
// destroyed here; a null icon leaves the control blank.
HICON SetIcon(HWND window, StaticRecord& record, HICON icon) {
    HICON previous = record.icon;
    record.icon = icon;
    InvalidateRect(window, nullptr, TRUE);
    return previous;
}

// Turns the style into DrawTextW's flags. Left alignment needs no flag, as DT_LEFT is 0.
UINT TextFormat(DWORD style) {
    UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_SIMPLE:
        format |= DT_SINGLELINE;
        break;
    // With neither DT_WORDBREAK nor DT_SINGLELINE, line breaks in the text still count, but a long
    // line is cut off at the edge instead of wrapped.
    case SS_LEFTNOWORDWRAP:
        break;
    default:
        format |= DT_WORDBREAK;
        break;
    }
    // DT_VCENTER works only together with DT_SINGLELINE, so wrapping is given up: SS_CENTER with
    // SS_CENTERIMAGE ends as DT_CENTER, DT_SINGLELINE and DT_VCENTER.
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    return format;
}

void Paint(HWND window, const StaticRecord& record, HDC dc, const RECT& client, HBRUSH brush) {
    DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    DWORD type = style & SS_TYPEMASK;
    // Relies on the three rectangle types being followed directly by the three frame types, in the
    // same order of colours.
    if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) {
        // Black, grey and white, each as a filled rectangle and as a frame.
        static const int kColours[] = {COLOR_WINDOWFRAME, COLOR_BTNSHADOW, COLOR_WINDOW};
        // SS_GRAYFRAME is 8 and SS_BLACKRECT 4, so (8 - 4) % 3 = 1 picks COLOR_BTNSHADOW, the same
        // as for SS_GRAYRECT.
        HBRUSH ink = GetSysColorBrush(kColours[(type - SS_BLACKRECT) % 3]);
        if (type <= SS_WHITERECT) {
            FillRect(dc, &client, ink);
        } else {
            // The background goes first, since the ring covers only the edge and the inside would
            // otherwise keep its old pixels.
            FillRect(dc, &client, brush);
            FillRing(dc, client, ScaleOf(dc), ink);
        }
        return;
    }
    FillRect(dc, &client, brush);
    if (type == SS_ICON) {
        if (record.icon == nullptr) return;
        // An icon larger than the control is shrunk, not cropped, and each direction on its own: a
        // 32-pixel icon in a client area of 20 by 40 is drawn 20 by 32.
        int width = std::min<int>(client.right, GetSystemMetrics(SM_CXICON));
        int height = std::min<int>(client.bottom, GetSystemMetrics(SM_CYICON));
        // Centred, a 32-pixel icon in a width of 100 starts at 34; otherwise it sits in the top
        // left corner.
        int x = (style & SS_CENTERIMAGE) ? (client.right - width) / 2 : 0;
        int y = (style & SS_CENTERIMAGE) ? (client.bottom - height) / 2 : 0;
        DrawIconEx(dc, x, y, record.icon, width, height, 0, nullptr, DI_NORMAL);
        return;
    }
    // Only a disabled control sets a colour here; an enabled one draws with the text colour the DC
    // already has.
    if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    std::wstring text = FindWindowRecord(window)->text;
    // A copy, because DrawTextW takes a rectangle it may change and the client area is const.
    RECT room = client;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &room, TextFormat(style));
}

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The record is attached before it is looked up, so WM_NCCREATE already finds it. A message
    // that comes while there is no record goes to DefWindowProcW.
    if (message == WM_NCCREATE) AttachControl<StaticRecord>(window);
    StaticRecord* record = ControlOf<StaticRecord>(window);
    if (record == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: {
        const CREATESTRUCTW& create = *reinterpret_cast<const CREATESTRUCTW*>(lParam);
        DWORD type = static_cast<DWORD>(create.style) & SS_TYPEMASK;
        if (!Modelled(type)) Dev().NoteUnmodelled("STATIC", "type " + Hex(type, 2));
        if (type == SS_ICON) LoadNamedIcon(window, *record, create);
        return 0;
    }
    case WM_NCDESTROY:
        if (record->loadedIcon != nullptr) DestroyIcon(record->loadedIcon);
        record->loadedIcon = nullptr;
        return ControlDefault(window, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    // This message carries the icon in wParam; STM_SETIMAGE has the image's type there and the
    // icon in lParam.
    case STM_SETICON:
        return reinterpret_cast<LRESULT>(SetIcon(window, *record, reinterpret_cast<HICON>(wParam)));
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(record->icon);
    case STM_SETIMAGE:
    case STM_GETIMAGE:
        // Bitmaps and other images are noted and answered with 0, for setting and getting alike,
        // and the present icon stays.
        if (wParam != IMAGE_ICON) {
            Dev().NoteUnmodelled("STATIC", "an image of type " + std::to_string(wParam));
            return 0;
        }
        if (message == STM_GETIMAGE) return reinterpret_cast<LRESULT>(record->icon);
        return reinterpret_cast<LRESULT>(SetIcon(window, *record, reinterpret_cast<HICON>(lParam)));
    case WM_LBUTTONUP:
        // Without SS_NOTIFY a tap is neither journalled nor told to the parent. The lift alone
        // counts, wherever the pen went down.
        if (GetWindowLongW(window, GWL_STYLE) & SS_NOTIFY) {
            // Journalled before the parent is told, so the entry has the text as it was when
            // tapped, even if the parent changes it in answer.
            JournalPersonAction(window, "control-click", "text=" + Quote(FindWindowRecord(window)->text));
            Notify(window, STN_CLICKED);
        }
        return 0;
    case WM_ENABLE:
        // wParam is nonzero when the control is being enabled. The message goes on to
        // ControlDefault whether or not the parent was told.
        if (GetWindowLongW(window, GWL_STYLE) & SS_NOTIFY) Notify(window, wParam ? STN_ENABLE : STN_DISABLE);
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

// Has to run before the first "STATIC" window is created, as creation looks the class up by this
// name.
void RegisterStaticClass() {
    WNDCLASSW windowClass{};
    windowClass.style = CS_PARENTDC;
    windowClass.lpfnWndProc = &StaticProc;
    windowClass.lpszClassName = L"STATIC";
    RegisterSystemClass(windowClass);
}

}  // namespace sim::user
