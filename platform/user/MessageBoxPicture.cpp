// What a message box looks like: a black frame, the caption band in the
// caption colours with the caption in bold, the icon at the left, the text
// word-wrapped beside it, and a row of push buttons of one width centred
// under it, the default one with a heavier frame and the focus. The box is
// as wide as its text needs, at most the screen's width less a margin on
// each side, so a long text wraps rather than leaves the screen. Sizes are
// those of a 96-dpi screen, scaled with the screen's dots per inch.
#include <algorithm>

#include "user/MessageBoxWindow.h"

namespace sim::user {

namespace {

// One pixel at every resolution, matching the outline that PaintMessageBox draws with the stock
// black pen; the other distances are scaled.
constexpr int kBorder = 1;

RECT Inset(RECT rect, int dx, int dy) {
    return RECT{rect.left + dx, rect.top + dy, rect.right - dx, rect.bottom - dy};
}

// A whole factor, because the division drops the remainder: 96 and 144 dpi both give 1, 192 gives
// 2. Below 96 dpi the quotient is 0, so it is raised to 1 to keep paddings from vanishing.
int Scale(HDC dc) {
    int dpi = dc == nullptr ? 96 : GetDeviceCaps(dc, LOGPIXELSY);
    return std::max(1, dpi / 96);
}

// Copies the stock system font's description and changes only the weight. The caller owns the new
// font and must delete it once it is no longer selected in a DC.
HFONT CreateBoldSystemFont() {
    LOGFONTW font{};
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof font, &font);
    font.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&font);
}

// DT_CALCRECT draws nothing and resizes the rectangle instead: a single line sets its width, so 0
// may be passed, while DT_WORDBREAK wraps at the given width and grows the height.
SIZE Measure(HDC dc, const std::wstring& text, UINT format, int width) {
    RECT rect{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_CALCRECT | DT_NOPREFIX);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// The width of the text's longest line unbroken: a short text makes a narrow box.
int NaturalWidth(HDC dc, const std::wstring& text) {
    int widest = 0;
    size_t begin = 0;
    // With no further newline, find's npos is cut to the text's size, and the step past it ends
    // the loop. For "ab\r\ncd" (size 6) the lines are "ab", without its carriage return, and "cd";
    // begin then becomes 7. An empty text is measured once, as an empty line.
    while (begin <= text.size()) {
        size_t end = std::min(text.find(L'\n', begin), text.size());
        std::wstring line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        widest = std::max<int>(widest, Measure(dc, line, DT_SINGLELINE, 0).cx);
        begin = end + 1;
    }
    return widest;
}

int CaptionWidth(HDC dc, const std::wstring& caption) {
    HFONT bold = CreateBoldSystemFont();
    HGDIOBJ previous = SelectObject(dc, bold);
    int width = Measure(dc, caption, DT_SINGLELINE, 0).cx;
    // The bold font has to leave the DC before it is deleted, since GDI cannot properly free a
    // selected font.
    SelectObject(dc, previous);
    DeleteObject(bold);
    return width;
}

// The index serves both box.buttons and box.layout.buttons, which LayOutMessageBox fills in the
// same order, so the layout must be made from the current buttons.
void DrawButton(HDC dc, const MessageBoxState& box, size_t index, int scale) {
    RECT rect = box.layout.buttons[index];
    bool pressed = box.pressed == static_cast<int>(index);
    bool isDefault = box.buttons[index] == DefaultAnswer(box);
    // The heavier frame lies one pixel outside the button. It relies on the null brush and black
    // pen selected by PaintMessageBox, so only an outline is drawn.
    if (isDefault) Rectangle(dc, rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1);
    DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0u));
    // A pressed button's label moves one pixel right and down, along with the sunken frame.
    RECT text = pressed ? RECT{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1} : rect;
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, ButtonText(box.buttons[index]), -1, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    if (isDefault) {
        RECT focus = Inset(rect, 3 * scale, 3 * scale);
        DrawFocusRect(dc, &focus);
    }
}

void DrawCaption(HDC dc, const MessageBoxState& box, int scale) {
    FillRect(dc, &box.layout.caption, GetSysColorBrush(COLOR_ACTIVECAPTION));
    HFONT bold = CreateBoldSystemFont();
    HGDIOBJ previous = SelectObject(dc, bold);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    // The layout leaves room for this inset: a caption 200 wide at scale 1 makes inner at least
    // 204 and the band at least 220, or 208 after 6 is taken from each side. Only a box held to
    // the screen's width can need the ellipsis.
    RECT text = Inset(box.layout.caption, 6 * scale, 0);
    DrawTextW(dc, box.caption.c_str(), static_cast<int>(box.caption.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, previous);
    DeleteObject(bold);
}

}  // namespace

const wchar_t* ButtonText(int answer) {
    switch (answer) {
    case IDOK:
        return L"OK";
    case IDCANCEL:
        return L"Cancel";
    case IDABORT:
        return L"Abort";
    case IDRETRY:
        return L"Retry";
    case IDIGNORE:
        return L"Ignore";
    case IDYES:
        return L"Yes";
    case IDNO:
        return L"No";
    default:
        return L"";
    }
}

MessageBoxLayout LayOutMessageBox(HDC dc, const MessageBoxState& box) {
    int scale = Scale(dc);
    int pad = 8 * scale, gap = 6 * scale, margin = 8 * scale;
    int captionHeight = GetSystemMetrics(SM_CYCAPTION);
    int maxWidth = GetSystemMetrics(SM_CXSCREEN) - 2 * margin;
    int maxHeight = GetSystemMetrics(SM_CYSCREEN) - 2 * margin;
    SIZE icon{0, 0};
    if (box.icon != nullptr) icon = SIZE{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
    // The icon's share includes the gap to the text, so a box without an icon starts its text at
    // the left padding.
    int iconPart = icon.cx > 0 ? icon.cx + pad : 0;

    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // One width serves the whole row: the widest label plus 16, but at least 54, both scaled.
    int buttonWidth = 54 * scale;
    for (int answer : box.buttons)
        buttonWidth = std::max<int>(buttonWidth, Measure(dc, ButtonText(answer), DT_SINGLELINE, 0).cx + 16 * scale);
    int buttonHeight = std::max<int>(21 * scale, metrics.tmHeight + 8 * scale);
    int count = static_cast<int>(box.buttons.size());
    // Gaps lie only between buttons: three of width 54 at scale 1 take 162 + 12 = 174. The max
    // keeps a box without buttons from getting a negative row.
    int row = count * buttonWidth + std::max(0, count - 1) * gap;

    // On a screen 640 wide at scale 1, maxWidth is 624, leaving 606 for text, or 566 beside an
    // icon 32 wide.
    int textRoom = std::max(1, maxWidth - 2 * kBorder - 2 * pad - iconPart);
    // Wrapping at the natural width keeps short texts narrow; the lower limit of 1 covers an empty
    // text, whose natural width is 0.
    SIZE text = Measure(dc, box.text, DT_WORDBREAK, std::max(1, std::min(NaturalWidth(dc, box.text), textRoom)));
    // A word too long to break can make DT_CALCRECT widen the rectangle past the room given, so
    // the width is cut back.
    text.cx = std::min<int>(text.cx, textRoom);
    int inner = std::max({iconPart + text.cx, row, CaptionWidth(dc, box.caption) + 4 * scale, 100 * scale});
    int width = std::min(maxWidth, 2 * kBorder + 2 * pad + inner);
    int body = std::max(icon.cy, text.cy);
    // The three paddings go above the body, between body and buttons, and below the buttons.
    int height = std::min(maxHeight, 2 * kBorder + captionHeight + 3 * pad + body + buttonHeight);

    MessageBoxLayout layout;
    layout.size = SIZE{width, height};
    layout.caption = RECT{kBorder, kBorder, width - kBorder, kBorder + captionHeight};
    int top = kBorder + captionHeight + pad;
    int left = kBorder + pad;
    if (icon.cx > 0) layout.icon = RECT{left, top, left + icon.cx, top + icon.cy};
    // Centres a text shorter than the icon: 16 beside 32 starts 8 lower. A taller text starts at
    // the top, level with the icon.
    int textTop = top + (body - text.cy) / 2;
    layout.text = RECT{left + iconPart, textTop, width - kBorder - pad, textTop + text.cy};
    int buttonTop = height - kBorder - pad - buttonHeight;
    int x = (width - row) / 2;
    for (int i = 0; i < count; ++i, x += buttonWidth + gap)
        layout.buttons.push_back(RECT{x, buttonTop, x + buttonWidth, buttonTop + buttonHeight});
    return layout;
}

// Paints from box.layout without measuring again, so LayOutMessageBox's result must already be
// stored there. The DC gets its pen and brush back, but keeps the changed text colour and
// background mode.
void PaintMessageBox(HDC dc, const MessageBoxState& box) {
    const MessageBoxLayout& layout = box.layout;
    int scale = Scale(dc);
    RECT all{0, 0, layout.size.cx, layout.size.cy};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    // With the null brush, Rectangle leaves the background just filled intact; the buttons' frames
    // depend on this selection too.
    HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    HGDIOBJ previousPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, all.left, all.top, all.right, all.bottom);
    SetBkMode(dc, TRANSPARENT);
    DrawCaption(dc, box, scale);
    if (box.icon != nullptr)
        DrawIconEx(dc, layout.icon.left, layout.icon.top, box.icon, layout.icon.right - layout.icon.left,
                   layout.icon.bottom - layout.icon.top, 0, nullptr, DI_NORMAL);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // A copy, because DrawTextW takes a rectangle it may modify and the box is const here.
    RECT text = layout.text;
    DrawTextW(dc, box.text.c_str(), static_cast<int>(box.text.size()), &text, DT_WORDBREAK | DT_NOPREFIX);
    for (size_t i = 0; i < layout.buttons.size(); ++i) DrawButton(dc, box, i, scale);
    SelectObject(dc, previousPen);
    SelectObject(dc, previousBrush);
}

}  // namespace sim::user
