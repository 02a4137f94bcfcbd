// The edit's lines and drawing. A single-line edit shows its one line
// centred down its client area; a multi-line one its lines from the top.
// The text keeps a margin of two pixels (on a 96-dpi screen) from the sides;
// the caret is a line as tall as the text, drawn while the edit has the
// focus; the selection is shown in the selection's colours while the edit
// has the focus (always with ES_NOHIDESEL).
#include "user/controls/EditPicture.h"

#include <algorithm>

#include "user/UserInternal.h"

namespace sim::user {

namespace {

constexpr int kMargin = 2;

int Width(const EditView& view, size_t begin, size_t end) {
    if (end <= begin) return 0;
    SIZE size{};
    GetTextExtentPoint32W(view.dc, view.shown.data() + begin, static_cast<int>(end - begin), &size);
    return size.cx;
}

// The lines of one paragraph [begin, end), broken after blanks to fit `width`
// (a word wider than that is broken where it no longer fits).
void Wrap(EditView& view, size_t begin, size_t end, size_t next, int width) {
    size_t start = begin;
    while (true) {
        int fit = 0;
        SIZE extent{};
        GetTextExtentExPointW(view.dc, view.shown.data() + start, static_cast<int>(end - start), width, &fit, nullptr,
                              &extent);
        // The first character that no longer fits, counted from the start of the text and not of
        // the line.
        size_t limit = start + static_cast<size_t>(fit);
        if (limit >= end) {
            view.lines.push_back(EditLine{start, end, next});
            return;
        }
        // Walks back to a blank or to just after one. In "one two three" with 9 characters
        // fitting, cut goes from 9 to 8, so the line is "one two " and the next begins at "three".
        size_t cut = limit;
        while (cut > start && view.shown[cut] != L' ' && view.shown[cut - 1] != L' ') --cut;
        // No blank was found, so the word is broken where it stops fitting. Taking at least one
        // character keeps the loop moving when the width holds none.
        if (cut == start) cut = std::max(limit, start + 1);
        // The blanks at the break stay on the line that ends there.
        while (cut < end && view.shown[cut] == L' ') ++cut;
        view.lines.push_back(EditLine{start, cut, cut});
        start = cut;
        if (start >= end) {
            // The blanks at the break used up the paragraph, so this was its last line and must
            // lead past the line break; another round would add an empty line.
            view.lines.back().next = next;
            return;
        }
    }
}

// Appends to view.lines, which must be empty before. It leaves at least one line, even for empty
// text, and PositionOf and PositionAt rely on that. A text that ends in a break gets an empty last
// line: "a\r\n" gives [0, 1) with next 3, then [3, 3).
void LayOutLines(EditView& view) {
    const std::wstring& text = view.shown;
    if (!(view.style & ES_MULTILINE)) {
        view.lines.push_back(EditLine{0, text.size(), text.size()});
        return;
    }
    bool wrap = !(view.style & ES_AUTOHSCROLL);
    int width = std::max<int>(1, view.area.right - view.area.left);
    size_t begin = 0;
    while (true) {
        size_t end = begin;
        while (end < text.size() && text[end] != L'\r' && text[end] != L'\n') ++end;
        bool last = end == text.size();
        // "\r\n" is skipped as one break of two characters; a lone '\r' or '\n' as one of a single
        // character.
        size_t next = last ? end : end + (text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n' ? 2 : 1);
        if (wrap && end > begin)
            Wrap(view, begin, end, next, width);
        else
            view.lines.push_back(EditLine{begin, end, next});
        if (last) return;
        begin = next;
    }
}

// The x of a line's start: aligned as ES_CENTER or ES_RIGHT say when it is
// narrower than the room, then scrolled.
int LineLeft(const EditView& view, const EditLine& line) {
    int room = view.area.right - view.area.left, width = Width(view, line.begin, line.end);
    int offset = 0;
    if (width < room && (view.style & ES_RIGHT)) offset = room - width;
    else if (width < room && (view.style & ES_CENTER)) offset = (room - width) / 2;
    return view.area.left + offset - view.scrollX;
}

int LineTop(const EditView& view, size_t line) {
    // Both line numbers are made signed first, because a line scrolled out above gives a negative
    // difference.
    return view.area.top + (static_cast<int>(line) - static_cast<int>(view.firstLine)) * view.lineHeight;
}

size_t VisibleLines(const EditView& view) {
    // A row cut off at the bottom does not count, but the answer is at least 1, so ScrollToCaret
    // never aims past the caret's own line.
    return static_cast<size_t>(std::max(1, (view.area.bottom - view.area.top) / std::max(1, view.lineHeight)));
}

void DrawPart(const EditView& view, size_t begin, size_t end, int x, int y) {
    if (end > begin)
        ExtTextOutW(view.dc, x, y, ETO_CLIPPED, &view.area, view.shown.data() + begin, static_cast<UINT>(end - begin),
                    nullptr);
}

}  // namespace

void EditRecord::VisibleTexts(HWND handle, std::vector<VisibleText>* texts) const {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) return;
    VisibleText text;
    text.text = passwordChar != 0 ? std::wstring(buffer.text.size(), passwordChar) : buffer.text;
    text.rect = ClientRect(*window);
    texts->push_back(text);
}

// A snapshot: the text is copied and laid out anew on each call, so a view taken before a change
// of text, font or size no longer matches the edit.
EditView ViewOf(HWND window, const EditRecord& record, HDC dc) {
    EditView view;
    view.dc = dc;
    view.style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    view.scrollX = record.scrollX;
    view.firstLine = record.firstLine;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    view.lineHeight = std::max<int>(1, metrics.tmHeight);
    RECT client;
    GetClientRect(window, &client);
    int margin = kMargin * ScaleOf(dc);
    view.area = RECT{client.left + margin, client.top, client.right - margin, client.bottom};
    if (view.style & ES_MULTILINE) {
        view.area.top += ScaleOf(dc);
    } else {
        // The area shrinks to the one line's height. A client area lower than the line gives a
        // negative top: 12 pixels for a line of 16 start it at -2, cutting both edges alike.
        view.area.top = client.top + (client.bottom - client.top - view.lineHeight) / 2;
        view.area.bottom = view.area.top + view.lineHeight;
    }
    // One password character stands for each character, so positions in `shown` and in the buffer
    // stay the same.
    view.shown = record.passwordChar != 0 ? std::wstring(record.buffer.text.size(), record.passwordChar)
                                          : record.buffer.text;
    // This comes last because wrapping needs the area, the style and the shown text.
    LayOutLines(view);
    return view;
}

// A position belongs to the first line whose `next` lies beyond it. The place where a line wrapped
// therefore counts as the start of the following line, and one within a line break as the line
// before it.
size_t LineOf(const EditView& view, size_t position) {
    for (size_t i = 0; i + 1 < view.lines.size(); ++i)
        if (position < view.lines[i].next) return i;
    return view.lines.empty() ? 0 : view.lines.size() - 1;
}

POINT PositionOf(const EditView& view, size_t position) {
    size_t line = LineOf(view, position);
    const EditLine& at = view.lines[line];
    size_t inLine = std::min(std::max(position, at.begin), at.end);
    return POINT{LineLeft(view, at) + Width(view, at.begin, inLine), LineTop(view, line)};
}

size_t PositionAt(const EditView& view, POINT point) {
    int row = (point.y - view.area.top) / view.lineHeight;
    // Division rounds towards zero, so a point just above the area would give row 0. Row -1
    // instead picks the line above the first one showing.
    if (point.y < view.area.top) row = -1;
    long long line = static_cast<long long>(view.firstLine) + row;
    line = std::clamp<long long>(line, 0, static_cast<long long>(view.lines.size()) - 1);
    const EditLine& at = view.lines[static_cast<size_t>(line)];
    int left = LineLeft(view, at);
    size_t best = at.begin;
    int bestDistance = std::abs(point.x - left);
    for (size_t position = at.begin + 1; position <= at.end; ++position) {
        int distance = std::abs(point.x - (left + Width(view, at.begin, position)));
        // On a tie the earlier position stays: over a first character 10 pixels wide, a tap at 5
        // stands before it and one at 6 after it.
        if (distance < bestDistance) {
            best = position;
            bestDistance = distance;
        }
    }
    return best;
}

size_t PositionOnLine(const EditView& view, size_t position, int lines) {
    long long line = static_cast<long long>(LineOf(view, position)) + lines;
    // Where there is no such line the position comes back unchanged.
    if (line < 0 || line >= static_cast<long long>(view.lines.size())) return position;
    POINT here = PositionOf(view, position);
    EditView moved = view;
    // Counting rows from the text's first line lets PositionAt reach a line that is scrolled out
    // of view. The horizontal scroll is left as it is, since here.x already includes it.
    moved.firstLine = 0;
    return PositionAt(moved, POINT{here.x, moved.area.top + static_cast<int>(line) * view.lineHeight});
}

void ScrollToCaret(HWND window, EditRecord& record, HDC dc) {
    EditView view = ViewOf(window, record, dc);
    size_t caret = record.buffer.caret;
    size_t line = LineOf(view, caret);
    size_t visible = VisibleLines(view);
    if (line < record.firstLine) record.firstLine = line;
    if (line >= record.firstLine + visible) record.firstLine = line - visible + 1;
    const EditLine& at = view.lines[line];
    int room = view.area.right - view.area.left;
    int x = Width(view, at.begin, std::min(std::max(caret, at.begin), at.end));
    int caretWidth = ScaleOf(dc);
    // Room is left for the caret itself: at x 150 in a room of 100, with a caret one pixel wide,
    // the scroll becomes 51.
    if (x - record.scrollX > room - caretWidth) record.scrollX = x - room + caretWidth;
    if (x < record.scrollX) record.scrollX = x;
    // Text that shrank lets the scrolled-out part come back.
    int widest = 0;
    for (const EditLine& each : view.lines) widest = std::max(widest, Width(view, each.begin, each.end));
    record.scrollX = std::max(0, std::min(record.scrollX, widest + caretWidth - room));
    // The limit above may not push the caret out at the left, so x has the last word.
    record.scrollX = std::max(0, std::min(record.scrollX, x));
}

// Judges the text the record holds already, so a change has to be in its buffer before this is
// asked.
bool Fits(HWND window, const EditRecord& record, HDC dc) {
    EditView view = ViewOf(window, record, dc);
    int room = view.area.right - view.area.left;
    if (!(view.style & ES_MULTILINE)) return (view.style & ES_AUTOHSCROLL) || Width(view, 0, view.shown.size()) <= room;
    if (view.style & ES_AUTOVSCROLL) return true;
    return view.lines.size() <= VisibleLines(view);
}

void PaintEdit(HWND window, const EditRecord& record, HDC dc, const RECT& client, HBRUSH brush) {
    FillRect(dc, &client, brush);
    EditView view = ViewOf(window, record, dc);
    bool enabled = IsWindowEnabled(window) != FALSE, focused = GetFocus() == window;
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    // Read after the grey is set, so that the text following a selection gets the right colour
    // back.
    COLORREF ink = GetTextColor(dc);
    size_t selectionStart = record.buffer.SelectionStart(), selectionEnd = record.buffer.SelectionEnd();
    bool showSelection = enabled && selectionStart != selectionEnd && (focused || (view.style & ES_NOHIDESEL));
    size_t visible = VisibleLines(view);
    for (size_t line = view.firstLine; line < view.lines.size() && line < view.firstLine + visible; ++line) {
        const EditLine& at = view.lines[line];
        int x = LineLeft(view, at), y = LineTop(view, line);
        // The line is drawn in three parts: before, within and after the selection. Line [10, 20)
        // with selection [5, 15) gives from 10 and to 15. Without a selection to show, both are
        // the line's end and the first part is the whole line.
        size_t from = showSelection ? std::clamp(selectionStart, at.begin, at.end) : at.end;
        size_t to = showSelection ? std::clamp(selectionEnd, at.begin, at.end) : at.end;
        DrawPart(view, at.begin, from, x, y);
        if (to > from) {
            int left = x + Width(view, at.begin, from), right = x + Width(view, at.begin, to);
            // FillRect knows nothing of the text's area, so the band is cut to it here; the text
            // keeps its unclipped x and is clipped by DrawPart.
            RECT band{std::max(left, static_cast<int>(view.area.left)), y, std::min(right, static_cast<int>(view.area.right)),
                      y + view.lineHeight};
            FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            DrawPart(view, from, to, left, y);
            SetTextColor(dc, ink);
        }
        DrawPart(view, to, at.end, x + Width(view, at.begin, to), y);
    }
    if (focused && enabled) {
        POINT caret = PositionOf(view, record.buffer.caret);
        RECT bar{caret.x, caret.y, caret.x + ScaleOf(dc), caret.y + view.lineHeight};
        // The caret may reach its own width into either margin. One that is scrolled out leaves an
        // empty rectangle, which is not filled.
        RECT shown{std::max(bar.left, view.area.left - ScaleOf(dc)), std::max(bar.top, view.area.top),
                   std::min(bar.right, view.area.right + ScaleOf(dc)), std::min(bar.bottom, view.area.bottom)};
        if (shown.left < shown.right && shown.top < shown.bottom) FillRect(dc, &shown, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
}

}  // namespace sim::user
