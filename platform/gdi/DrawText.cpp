// DrawTextW: prefixes, lines, word breaks and the end ellipsis are laid out
// first; then the layout is either measured into the rectangle (DT_CALCRECT)
// or drawn, line by line, aligned in it.
#include <cwchar>
#include <string>
#include <vector>

#include "gdi/TextRun.h"
#include "sim/Device.h"

namespace sim::gdi {

namespace {

// Lays out text as a list of lines and then measures or paints it. Prefixes are removed from the
// whole text first, so every later index, the underline marks included, counts characters without
// them. The text is then split at line ends, wrapped at blanks if asked, and its last line is
// shortened if asked. DrawTextW uses the same layout for both outcomes, so a measured rectangle
// agrees with what is drawn from the same lines.
struct Line {
    std::wstring text;
    std::vector<size_t> underlined;  // characters that a prefix marks
    int width = 0;
};

// Takes the '&' prefixes out: "&&" is an ampersand, "&x" underlines x.
Line WithoutPrefixes(std::wstring_view text, bool prefixes) {
    Line line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (prefixes && text[i] == L'&') {
            // Steps onto the character after the '&'. A lone '&' at the very end has nothing to
            // mark and is dropped.
            if (++i == text.size()) break;
            // The mark is the index the next character will get in the stripped text: "a&bc"
            // becomes "abc" with mark 1.
            if (text[i] != L'&') line.underlined.push_back(line.text.size());
        }
        line.text += text[i];
    }
    return line;
}

// The part [begin, end) of a line, with its marks.
Line Part(const Line& whole, size_t begin, size_t end, const FontInstance& font) {
    Line part;
    part.text = whole.text.substr(begin, end - begin);
    // Marks are rebased to the part's own start: mark 7 in the part [5, 9) becomes 2, and marks
    // outside the part are left out.
    for (size_t mark : whole.underlined)
        if (mark >= begin && mark < end) part.underlined.push_back(mark - begin);
    part.width = RunWidth(font, part.text.data(), static_cast<int>(part.text.size()));
    return part;
}

std::vector<Line> Paragraphs(const Line& text, bool singleLine, const FontInstance& font) {
    std::vector<Line> lines;
    // Empty text gives no lines at all, so its measured height is 0.
    if (text.text.empty()) return lines;
    if (singleLine) {
        lines.push_back(Part(text, 0, text.text.size(), font));
        return lines;
    }
    size_t begin = 0;
    // The loop runs one step past the last character so that the end of the text closes the final
    // line. Text that ends in a line break therefore gets an empty last line: "a\n" gives "a" and
    // "".
    for (size_t i = 0; i <= text.text.size(); ++i) {
        if (i < text.text.size() && text.text[i] != L'\r' && text.text[i] != L'\n') continue;
        lines.push_back(Part(text, begin, i, font));
        // Skips the second half of a "\r\n" pair, which would otherwise count as another, empty
        // line.
        if (i + 1 < text.text.size() && text.text[i] == L'\r' && text.text[i + 1] == L'\n') ++i;
        begin = i + 1;
    }
    return lines;
}

// Breaks a paragraph after blanks so that each line fits the width; a word
// wider than the width keeps a line of its own and overhangs. The blanks at a
// break belong to no line.
void BreakWords(const Line& paragraph, int width, const FontInstance& font, std::vector<Line>* lines) {
    const std::wstring& text = paragraph.text;
    size_t start = 0;
    while (true) {
        size_t end = start, fits = start;
        int used = 0;
        bool wrapped = false;
        while (end < text.size()) {
            // Takes the blanks before a word together with the word, so that a word joins the line
            // only if its gap fits too.
            size_t wordEnd = end;
            while (wordEnd < text.size() && text[wordEnd] == L' ') ++wordEnd;
            while (wordEnd < text.size() && text[wordEnd] != L' ') ++wordEnd;
            int more = RunWidth(font, text.data() + end, static_cast<int>(wordEnd - end));
            // The test on fits accepts the first word whatever its width; without it a word that
            // is too wide would never be consumed and the loop would not end. With 10-pixel
            // characters and a width of 50, "aaa" uses 30, " bbb" would make 70, and the line
            // breaks after "aaa".
            if (used + more > width && fits > start) {
                wrapped = true;
                break;
            }
            used += more;
            end = fits = wordEnd;
        }
        size_t lineEnd = fits;
        while (lineEnd > start && text[lineEnd - 1] == L' ') --lineEnd;
        // An empty paragraph also reaches this point and adds one empty line, which keeps blank
        // lines in the layout.
        lines->push_back(Part(paragraph, start, wrapped ? lineEnd : fits, font));
        if (!wrapped) return;
        start = fits;
        while (start < text.size() && text[start] == L' ') ++start;
        if (start == text.size()) return;
    }
}

// Cuts a line that does not fit and ends it with "...".
void EndWithEllipsis(Line& line, int width, const FontInstance& font) {
    if (line.width <= width) return;
    const wchar_t ellipsis[] = L"...";
    // Room can be negative in a very narrow box. No character is kept then, and the line becomes
    // the dots alone.
    int room = width - RunWidth(font, ellipsis, 3);
    size_t keep = 0;
    int used = 0;
    while (keep < line.text.size() && used + CharWidth(font, line.text[keep]) <= room) used += CharWidth(font, line.text[keep++]);
    // Part drops the marks of the characters cut off. The width it computes lacks the dots and is
    // replaced below. With 80 pixels of 10-pixel characters, a width of 60 and dots of 15, room is
    // 45, four characters stay and the new width is 55.
    Line cut = Part(line, 0, keep, font);
    cut.text += ellipsis;
    cut.width = used + RunWidth(font, ellipsis, 3);
    line = cut;
}

std::vector<Line> LayOut(std::wstring_view text, const RECT& box, UINT format, const FontInstance& font) {
    Line whole = WithoutPrefixes(text, (format & DT_NOPREFIX) == 0);
    bool singleLine = (format & DT_SINGLELINE) != 0;
    std::vector<Line> paragraphs = Paragraphs(whole, singleLine, font);
    int width = box.right - box.left;
    std::vector<Line> lines;
    for (const Line& paragraph : paragraphs) {
        // DT_SINGLELINE overrides DT_WORDBREAK, so a single line is never wrapped.
        if (!singleLine && (format & DT_WORDBREAK)) BreakWords(paragraph, width, font, &lines);
        else lines.push_back(paragraph);
    }
    // Only the last line is shortened; earlier lines may still be wider than the box.
    if ((format & DT_END_ELLIPSIS) && !lines.empty()) EndWithEllipsis(lines.back(), width, font);
    return lines;
}

}  // namespace

}  // namespace sim::gdi

using namespace sim::gdi;

int WINAPI DrawTextW(HDC handle, LPCWSTR text, int count, LPRECT rect, UINT format) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = DcOf(device, handle);
    if (dc == nullptr || rect == nullptr || text == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    constexpr UINT kModelled = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_WORDBREAK | DT_SINGLELINE |
                               DT_NOCLIP | DT_EXTERNALLEADING | DT_CALCRECT | DT_NOPREFIX | DT_END_ELLIPSIS;
    // Flags outside the set are only noted, and the call goes on without them.
    if (format & ~kModelled) device.NoteUnmodelled("DrawTextW", "format " + sim::Hex(format & ~kModelled, 8));
    const FontInstance* font = FontOf(device, *dc);
    if (font == nullptr) return 0;
    // A negative count means that the text ends at its terminator; otherwise exactly count
    // characters are taken.
    std::wstring_view view(text, count < 0 ? std::wcslen(text) : static_cast<size_t>(count));
    std::vector<Line> lines = LayOut(view, *rect, format, *font);
    int lineHeight = font->Height();
    int height = static_cast<int>(lines.size()) * lineHeight;
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    bool singleLine = (format & DT_SINGLELINE) != 0;
    if (format & DT_CALCRECT) {
        // Several broken lines keep the rectangle's width unless a word is wider.
        bool keepsWidth = !singleLine && (format & DT_WORDBREAK) != 0;
        // Only the right and bottom edges move, and nothing is painted on this path.
        rect->right = rect->left + (keepsWidth ? std::max<int>(widest, rect->right - rect->left) : widest);
        rect->bottom = rect->top + height;
        return height;
    }
    int top = rect->top;
    // Vertical alignment applies to a single line only. In a box from 10 to 40 with a line height
    // of 14, centring gives 10 + (30 - 14) / 2 = 18.
    if (singleLine && (format & DT_VCENTER)) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (singleLine && (format & DT_BOTTOM)) top = rect->bottom - lineHeight;
    Painter painter(device, *dc);
    if ((format & DT_NOCLIP) == 0) painter.Intersect(*rect);
    BrushObject background{false, dc->bkColor, nullptr};
    int y = top;
    for (const Line& line : lines) {
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - line.width) / 2;
        else if (format & DT_RIGHT) x = rect->right - line.width;
        // The background goes in before the glyphs and covers just the line's own width, not the
        // whole rectangle.
        if (dc->bkMode == OPAQUE) painter.Fill(RECT{x, y, x + line.width, y + lineHeight}, background);
        DrawRun(painter, *font, x, y, line.text.data(), static_cast<int>(line.text.size()));
        for (size_t mark : line.underlined) {
            // The underline starts where the text before the marked character ends, so that part
            // of the line is measured again.
            int before = RunWidth(*font, line.text.data(), static_cast<int>(mark));
            Underline(painter, *font, x + before, y, CharWidth(*font, line.text[mark]));
        }
        y += lineHeight;
    }
    // An aligned single line reports the distance from the rectangle's top to the bottom of the
    // text: 18 - 10 + 14 = 22 in the centring example above.
    return singleLine && (format & (DT_VCENTER | DT_BOTTOM)) ? top - rect->top + lineHeight : height;
}
