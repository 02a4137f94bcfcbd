/*
 * Gives the window procedures of the controls their common fallback: font, repainting, painting
 * with the parent's colours, and messages to the parent. A procedure passes on what it does not
 * answer to ControlDefault, and paints through PaintControl, which prepares the DC and then calls
 * the control's own painter. State sits in the ControlRecord attached to the window; where no
 * record or no font is found, the system font serves. MeasuringDc and MeasureInFont select the
 * same font as PaintControl, so that measured sizes agree with what is painted.
 */
#include "user/controls/Control.h"

#include <algorithm>

#include "sim/Device.h"
#include "sim/Text.h"
#include "user/UserInternal.h"
#include "user/dialogs/DialogRecord.h"

namespace sim::user {

LRESULT ControlDefault(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    ControlRecord* record = ControlOf<ControlRecord>(control);
    switch (message) {
    case WM_SETFONT:
        if (record != nullptr) record->font = reinterpret_cast<HFONT>(wParam);
        // WM_SETFONT's lParam says whether to redraw at once; with 0 the new font shows at the
        // next paint.
        if (lParam) InvalidateRect(control, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(record != nullptr ? record->font : nullptr);
    case WM_ENABLE:
    case WM_KILLFOCUS:
        InvalidateRect(control, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS: {
        HWND parent = GetParent(control);
        // Only a control whose parent is a dialog moves the default button; elsewhere the focus
        // change is just a repaint.
        if (DialogOf(parent) != nullptr) DefaultButtonFollowsFocus(parent, control);
        InvalidateRect(control, nullptr, TRUE);
        return 0;
    }
    case WM_SETTEXT: {
        // DefWindowProcW stores the text first, so the repaint asked for afterwards shows the new
        // one.
        LRESULT result = DefWindowProcW(control, message, wParam, lParam);
        InvalidateRect(control, nullptr, TRUE);
        return result;
    }
    case WM_ERASEBKGND:
        return 1;  // the paint covers the whole control
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // The empty pair marks the window as painted; without it WM_PAINT would keep coming back.
        BeginPaint(control, &paint);
        EndPaint(control, &paint);
        return 0;
    }
    default:
        return DefWindowProcW(control, message, wParam, lParam);
    }
}

// Sets the DC's text and background colours and returns the matching brush. Message 0 counts as a
// window-coloured control; messages not listed, such as WM_CTLCOLORSTATIC, get the static colours.
// With a null DC only the brush is found. The brush belongs to the system and must not be deleted.
HBRUSH DefaultControlColours(HDC dc, UINT colourMessage) {
    int background = COLOR_STATIC, text = COLOR_STATICTEXT;
    switch (colourMessage) {
    case 0:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
        background = COLOR_WINDOW;
        text = COLOR_WINDOWTEXT;
        break;
    case WM_CTLCOLORSCROLLBAR:
        background = COLOR_SCROLLBAR;
        text = COLOR_WINDOWTEXT;
        break;
    default:
        break;
    }
    if (dc != nullptr) {
        SetTextColor(dc, GetSysColor(text));
        SetBkColor(dc, GetSysColor(background));
    }
    return GetSysColorBrush(background);
}

void PaintControl(HWND control, UINT colourMessage, const std::function<void(HDC, const RECT&, HBRUSH)>& paint) {
    PAINTSTRUCT paintStruct;
    HDC dc = BeginPaint(control, &paintStruct);
    if (dc == nullptr) return;
    RECT client;
    GetClientRect(control, &client);
    // Set before the parent is asked, so a parent that returns a brush but sets no colours still
    // leaves usable ones.
    DefaultControlColours(dc, colourMessage);
    HWND parent = GetParent(control);
    HBRUSH brush = parent == nullptr || colourMessage == 0 ? nullptr
                                     : reinterpret_cast<HBRUSH>(SendMessageW(parent, colourMessage, reinterpret_cast<WPARAM>(dc),
                                                                             reinterpret_cast<LPARAM>(control)));
    // Without a brush from the parent the colours are set again too, which drops whatever it
    // changed on the DC.
    if (brush == nullptr) brush = DefaultControlColours(dc, colourMessage);
    ControlRecord* record = ControlOf<ControlRecord>(control);
    HGDIOBJ font = record != nullptr && record->font != nullptr ? static_cast<HGDIOBJ>(record->font)
                                                                : GetStockObject(SYSTEM_FONT);
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    paint(dc, client, brush);
    // The old font goes back in before EndPaint gives up the DC.
    SelectObject(dc, previous);
    EndPaint(control, &paintStruct);
}

// The DC may be null, so callers check dc() before measuring.
MeasuringDc::MeasuringDc(HWND control, const ControlRecord& record) : control_(control), dc_(GetDC(control)) {
    if (dc_ != nullptr)
        previous_ = SelectObject(dc_, record.font != nullptr ? static_cast<HGDIOBJ>(record.font) : GetStockObject(SYSTEM_FONT));
}

MeasuringDc::~MeasuringDc() {
    if (dc_ == nullptr) return;
    SelectObject(dc_, previous_);
    ReleaseDC(control_, dc_);
}

// Sent, not posted: the parent's handler has run by the time this returns, and may have changed
// the control.
void Notify(HWND control, UINT code) {
    HWND parent = GetParent(control);
    if (parent == nullptr) return;
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

// The caller sets header.code beforehand. The header may be the start of a larger structure, whose
// other fields the parent reaches through the same pointer.
LRESULT NotifyParent(HWND control, NMHDR& header) {
    HWND parent = GetParent(control);
    if (parent == nullptr) return 0;
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    return SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void JournalPersonAction(HWND control, const char* kind, const std::string& details) {
    Window* window = FindWindowRecord(control);
    Window* top = FindWindowRecord(TopLevelOf(control));
    if (window == nullptr || top == nullptr) return;
    Dev().LogAs("person", kind,
                "window=" + Quote(top->text) + " class=" + Narrow(window->windowClass->name) + " id=" +
                    std::to_string(window->id) + " " + details);
}

int MeasureInFont(const ControlRecord& record, int fallback, const std::function<int(HDC)>& measure) {
    HDC dc = GetDC(nullptr);
    if (dc == nullptr) return fallback;
    HGDIOBJ previous = SelectObject(dc, record.font != nullptr ? static_cast<HGDIOBJ>(record.font) : GetStockObject(SYSTEM_FONT));
    int result = measure(dc);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return result;
}

// Whole steps only: 96 dpi gives 1, 144 still 1, 192 gives 2; 72 would give 0 and is raised to 1.
int ScaleOf(HDC dc) { return std::max(1, (dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 96) / 96); }

void RegisterControlClasses() {
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
    RegisterListBoxClass();
    RegisterComboBoxClass();
    RegisterUpDownClass();
    RegisterListViewClass();
}

}  // namespace sim::user
