// How a message box is laid out: the icon at the left, the text word-wrapped
// beside it, and a row of push buttons of one width centred under it. The
// box is as wide as its text needs, at most the screen's width less a margin
// on each side, so a long text wraps rather than leaves the screen, and wide
// enough for its caption. Sizes are those of a 96-dpi screen, scaled with the
// screen's dots per inch.
#include <algorithm>

#include "user/MessageBoxWindow.h"
#include "user/Painting.h"
#include "user/UserInternal.h"

namespace sim::user {

namespace {

int Scale(HDC dc) {
    int dpi = dc == nullptr ? 96 : GetDeviceCaps(dc, LOGPIXELSY);
    return std::max(1, dpi / 96);
}

SIZE Measure(HDC dc, const std::wstring& text, UINT format, int width) {
    RECT rect{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_CALCRECT | DT_NOPREFIX);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// The width of the text's longest line unbroken: a short text makes a narrow box.
int NaturalWidth(HDC dc, const std::wstring& text) {
    int widest = 0;
    size_t begin = 0;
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
    HFONT bold = CreateCaptionFont();
    HGDIOBJ previous = SelectObject(dc, bold);
    int width = Measure(dc, caption, DT_SINGLELINE, 0).cx;
    SelectObject(dc, previous);
    DeleteObject(bold);
    return width;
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
    Frame frame = FrameOf(kMessageBoxStyle, 0);
    int maxWidth = GetSystemMetrics(SM_CXSCREEN) - 2 * margin;
    int maxHeight = GetSystemMetrics(SM_CYSCREEN) - 2 * margin;
    SIZE icon{0, 0};
    if (box.icon != nullptr) icon = SIZE{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
    int iconPart = icon.cx > 0 ? icon.cx + pad : 0;

    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    int buttonWidth = 54 * scale;
    for (int answer : box.buttons)
        buttonWidth = std::max<int>(buttonWidth, Measure(dc, ButtonText(answer), DT_SINGLELINE, 0).cx + 16 * scale);
    int buttonHeight = std::max<int>(21 * scale, metrics.tmHeight + 8 * scale);
    int count = static_cast<int>(box.buttons.size());
    int row = count * buttonWidth + std::max(0, count - 1) * gap;

    int sides = frame.left + frame.right;
    int textRoom = std::max(1, maxWidth - sides - 2 * pad - iconPart);
    SIZE text = Measure(dc, box.text, DT_WORDBREAK, std::max(1, std::min(NaturalWidth(dc, box.text), textRoom)));
    text.cx = std::min<int>(text.cx, textRoom);
    int inner = std::max({iconPart + text.cx, row, CaptionWidth(dc, box.caption) + 4 * scale, 100 * scale});
    int width = std::min(maxWidth, sides + 2 * pad + inner);
    int body = std::max(icon.cy, text.cy);
    int height = std::min(maxHeight, frame.top + frame.bottom + 3 * pad + body + buttonHeight);
    int clientWidth = width - sides, clientHeight = height - frame.top - frame.bottom;

    MessageBoxLayout layout;
    layout.size = SIZE{width, height};
    if (icon.cx > 0) layout.icon = RECT{pad, pad, pad + icon.cx, pad + icon.cy};
    int textTop = pad + (body - text.cy) / 2;
    layout.text = RECT{pad + iconPart, textTop, clientWidth - pad, textTop + text.cy};
    int buttonTop = clientHeight - pad - buttonHeight;
    int x = (clientWidth - row) / 2;
    for (int i = 0; i < count; ++i, x += buttonWidth + gap)
        layout.buttons.push_back(RECT{x, buttonTop, x + buttonWidth, buttonTop + buttonHeight});
    return layout;
}

}  // namespace sim::user
