// What a button looks like, in the device's flat grey and black: a push
// button is the frame control's raised button with its text centred (the
// default one framed once more, the focused one with a dotted focus
// rectangle, a pressed one in the selection's colours); a check box or radio
// button is its square or round mark with the text beside it; a group box is
// a grey frame with its text let into the top line. BS_LEFT, BS_RIGHT,
// BS_CENTER, BS_TOP, BS_BOTTOM and BS_VCENTER place the text, BS_MULTILINE
// wraps it. Sizes are those of a 96-dpi screen, scaled with the screen.
#include "user/controls/ButtonPicture.h"

#include <algorithm>
#include <string>

#include "user/Painting.h"
#include "user/UserInternal.h"

namespace sim::user {

namespace {

constexpr int kMarkSide = 13;  // a check box's square, a radio button's round
constexpr int kMarkGap = 4;    // between the mark and the text
constexpr int kGroupIndent = 7;

RECT Inset(const RECT& rect, int by) { return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by}; }

// Draws the text in `room` as the style places it; returns where it went.
RECT DrawLabel(HDC dc, const std::wstring& text, const RECT& room, DWORD style, UINT defaultAlignment) {
    UINT horizontal = defaultAlignment;
    switch (style & BS_CENTER) {
    case BS_LEFT:
        horizontal = DT_LEFT;
        break;
    case BS_RIGHT:
        horizontal = DT_RIGHT;
        break;
    case BS_CENTER:
        horizontal = DT_CENTER;
        break;
    default:
        break;
    }
    UINT lines = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    RECT measured = room;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, lines | horizontal | DT_CALCRECT);
    int width = std::min<int>(measured.right - measured.left, room.right - room.left);
    int height = std::min<int>(measured.bottom - measured.top, room.bottom - room.top);
    int top = room.top + (room.bottom - room.top - height) / 2;
    if ((style & BS_VCENTER) == BS_TOP) top = room.top;
    if ((style & BS_VCENTER) == BS_BOTTOM) top = room.bottom - height;
    RECT box{room.left, top, room.right, top + height};
    if (!text.empty()) DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, lines | horizontal);
    int left = horizontal == DT_CENTER  ? room.left + (room.right - room.left - width) / 2
               : horizontal == DT_RIGHT ? room.right - width
                                        : room.left;
    return RECT{left, top, left + width, top + height};
}

void PaintPush(HWND window, const ButtonRecord& record, HDC dc, const RECT& client, HBRUSH brush, bool pushed) {
    DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    int scale = ScaleOf(dc);
    bool enabled = IsWindowEnabled(window) != FALSE;
    FillRect(dc, &client, brush);
    RECT face = client;
    if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        FillRing(dc, face, scale, GetSysColorBrush(COLOR_WINDOWFRAME));
        face = Inset(face, scale);
    }
    DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0u) | (enabled ? 0u : DFCS_INACTIVE));
    SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : pushed ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    RECT room = Inset(face, 3 * scale);
    if (record.icon != nullptr) {
        int side = std::min<int>({GetSystemMetrics(SM_CXICON), room.right - room.left, room.bottom - room.top});
        DrawIconEx(dc, room.left + (room.right - room.left - side) / 2, room.top + (room.bottom - room.top - side) / 2,
                   record.icon, side, side, 0, nullptr, DI_NORMAL);
    } else {
        DrawLabel(dc, FindWindowRecord(window)->text, room, style, DT_CENTER);
    }
    if (GetFocus() == window) {
        RECT focus = Inset(face, 2 * scale);
        DrawFocusRect(dc, &focus);
    }
}

void PaintMark(HWND window, const ButtonRecord& record, HDC dc, const RECT& client, HBRUSH brush, bool radio) {
    DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    int scale = ScaleOf(dc);
    bool enabled = IsWindowEnabled(window) != FALSE;
    FillRect(dc, &client, brush);
    int side = std::min<int>(kMarkSide * scale, client.bottom - client.top);
    bool textFirst = (style & BS_LEFTTEXT) != 0;
    int top = client.top + (client.bottom - client.top - side) / 2;
    if ((style & BS_VCENTER) == BS_TOP) top = client.top;
    if ((style & BS_VCENTER) == BS_BOTTOM) top = client.bottom - side;
    int left = textFirst ? client.right - side : client.left;
    RECT mark{left, top, left + side, top + side};
    UINT state = radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (record.check == BST_INDETERMINATE) state = DFCS_BUTTON3STATE | DFCS_CHECKED;
    else if (record.check == BST_CHECKED) state |= DFCS_CHECKED;
    if (record.pushed) state |= DFCS_PUSHED;
    if (!enabled) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &mark, DFC_BUTTON, state);
    int gap = kMarkGap * scale;
    RECT room = textFirst ? RECT{client.left, client.top, mark.left - gap, client.bottom}
                          : RECT{mark.right + gap, client.top, client.right, client.bottom};
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT drawn = DrawLabel(dc, FindWindowRecord(window)->text, room, style, DT_LEFT);
    if (GetFocus() == window) {
        RECT focus{std::max<LONG>(drawn.left - scale, client.left), std::max<LONG>(drawn.top - scale, client.top),
                   std::min<LONG>(drawn.right + scale, client.right), std::min<LONG>(drawn.bottom + scale, client.bottom)};
        DrawFocusRect(dc, &focus);
    }
}

// The frame and its text only: what lies inside shows through.
void PaintGroup(HWND window, HDC dc, const RECT& client, HBRUSH brush) {
    DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    int scale = ScaleOf(dc);
    const std::wstring& text = FindWindowRecord(window)->text;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    int lineY = client.top + metrics.tmHeight / 2;
    FillRing(dc, RECT{client.left, lineY, client.right, client.bottom}, scale, GetSysColorBrush(COLOR_BTNSHADOW));
    if (text.empty()) return;
    int indent = kGroupIndent * scale, pad = 2 * scale;
    RECT room{client.left + indent, client.top, client.right - indent, client.top + metrics.tmHeight};
    RECT measured = room;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, DT_SINGLELINE | DT_CALCRECT);
    int width = std::min<int>(measured.right - measured.left, room.right - room.left);
    int left = room.left;
    if ((style & BS_CENTER) == BS_CENTER) left = room.left + (room.right - room.left - width) / 2;
    else if ((style & BS_CENTER) == BS_RIGHT) left = room.right - width;
    RECT behind{left - pad, room.top, left + width + pad, room.bottom};
    FillRect(dc, &behind, brush);
    if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT label{left, room.top, left + width, room.bottom};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_SINGLELINE | DT_VCENTER);
}

}  // namespace

void PaintButton(HWND window, const ButtonRecord& record, HDC dc, const RECT& client, HBRUSH brush) {
    DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    DWORD type = style & BS_TYPEMASK;
    switch (KindOf(style)) {
    case ButtonKind::Push:
        PaintPush(window, record, dc, client, brush, record.pushed);
        break;
    case ButtonKind::PushLike:
        PaintPush(window, record, dc, client, brush, record.pushed || record.check != BST_UNCHECKED);
        break;
    case ButtonKind::Check:
    case ButtonKind::Radio:
        PaintMark(window, record, dc, client, brush, type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
        break;
    case ButtonKind::Group:
        PaintGroup(window, dc, client, brush);
        break;
    }
}

}  // namespace sim::user
