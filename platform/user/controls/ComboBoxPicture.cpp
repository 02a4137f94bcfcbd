// What a drop-down list's face looks like on the device: a white field in a
// black line with the selected item's text, shown in the selection's colours
// while the combo box has the focus, and at the right a button as wide as a
// scroll bar with the arrow pointing down (greyed when the combo box is
// disabled). The face is one line of the font high, with a margin of two
// pixels (on a 96-dpi screen) above and below the text inside the line.
#include "user/controls/ComboBoxPicture.h"

#include <algorithm>

#include "user/Painting.h"
#include "user/UserInternal.h"
#include "user/controls/ListBoxPicture.h"

namespace sim::user {

namespace {

constexpr int kMargin = 2;

}  // namespace

int FaceHeightOf(HDC dc) {
    int scale = ScaleOf(dc);
    return RowHeightOf(dc) + 2 * (kMargin * scale + GetSystemMetrics(SM_CYBORDER));
}

ComboFace LayOutFace(const RECT& client) {
    ComboFace face;
    face.border = GetSystemMetrics(SM_CXBORDER);
    int button = std::min<int>(GetSystemMetrics(SM_CXVSCROLL), client.right - client.left - 2 * face.border);
    RECT inside{client.left + face.border, client.top + face.border, client.right - face.border,
                client.bottom - face.border};
    face.button = RECT{inside.right - std::max(0, button), inside.top, inside.right, inside.bottom};
    face.field = RECT{inside.left, inside.top, face.button.left, inside.bottom};
    return face;
}

void ComboRecord::VisibleTexts(HWND window, std::vector<VisibleText>* texts) const {
    RECT client;
    GetClientRect(window, &client);
    ComboFace face = LayOutFace(client);
    // The face's text is no item of the list: a tap on it opens the list.
    Window* self = FindWindowRecord(window);
    if (self != nullptr && !self->text.empty()) texts->push_back(VisibleText{self->text, face.field, -1});
    if (!dropped) return;
    // The open list's items, where they are on the screen, in the combo box's coordinates.
    Window* listWindow = FindWindowRecord(list);
    ListBoxRecord* items = ControlOf<ListBoxRecord>(list);
    if (self == nullptr || listWindow == nullptr || items == nullptr) return;
    POINT here = ClientOrigin(*self), there = ClientOrigin(*listWindow);
    std::vector<VisibleText> shown;
    ShownItems(list, *items, &shown);
    for (VisibleText& text : shown) {
        int dx = there.x - here.x, dy = there.y - here.y;
        text.rect = RECT{text.rect.left + dx, text.rect.top + dy, text.rect.right + dx, text.rect.bottom + dy};
        texts->push_back(text);
    }
}

void PaintComboBox(HWND window, const ComboRecord& record, HDC dc, const RECT& client, HBRUSH brush) {
    FillRect(dc, &client, brush);
    bool enabled = IsWindowEnabled(window) != FALSE;
    ComboFace face = LayOutFace(client);
    FillRing(dc, client, face.border, GetSysColorBrush(enabled ? COLOR_WINDOWFRAME : COLOR_GRAYTEXT));
    const std::wstring& text = FindWindowRecord(window)->text;
    bool highlighted = enabled && GetFocus() == window;
    if (highlighted) FillRect(dc, &face.field, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    int margin = kMargin * ScaleOf(dc);
    RECT room{face.field.left + margin, face.field.top, face.field.right - margin, face.field.bottom};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &room, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    RECT button = face.button;
    if (button.right > button.left)
        DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLDOWN | (enabled ? 0u : static_cast<UINT>(DFCS_INACTIVE)));
}

}  // namespace sim::user
