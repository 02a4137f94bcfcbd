// Text: the font mapper's metrics, measuring that agrees with drawing, and
// DrawTextW's layout rules (measuring, alignment, word breaks, prefixes,
// the end ellipsis).
#include "GdiFixture.h"

namespace {

using sim::gdi::PixelOf;

struct TextTest : GdiFixture {
    void SetUp() override { Boot("ppc-phone-wm5.profile"); }
};

// Makes a font from the four values and leaves the other fields zero, so no face is named and the
// font mapper chooses one. The caller owns the result and must select it out of every DC before
// deleting it.
HFONT MakeFont(LONG height, LONG weight = FW_NORMAL, BYTE italic = 0, BYTE underline = 0) {
    LOGFONTW font = {};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfUnderline = underline;
    return CreateFontIndirectW(&font);
}

TEST_F(TextTest, FontHeightsFollowTheLogicalFont) {
    struct Case {
        // The cell is ascent plus descent: 12 + 2 = 14, and 24 + 5 = 29. A negative height gives
        // the em directly, while a positive one includes the internal leading, so 14 leads to the
        // same font as -12.
        LONG height;
        int em, ascent, descent, cell;
    } cases[] = {
        {-12, 12, 12, 2, 14},  // the system font: a character height of 12
        {-24, 24, 24, 5, 29},
        {14, 12, 12, 2, 14},   // a positive height asks for the cell
        {0, 12, 12, 2, 14},    // the system font's size
    };
    Call([&] {
        Canvas canvas(8, 8);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.height);
            HFONT font = MakeFont(c.height);
            HGDIOBJ old = SelectObject(canvas.dc, font);
            TEXTMETRICW metrics = {};
            ASSERT_TRUE(GetTextMetricsW(canvas.dc, &metrics));
            EXPECT_EQ(metrics.tmAscent, c.ascent);
            EXPECT_EQ(metrics.tmDescent, c.descent);
            EXPECT_EQ(metrics.tmHeight, c.cell);
            // The internal leading is what the cell has beyond the em: 14 - 12 = 2 for the small
            // font, 29 - 24 = 5 for the large one.
            EXPECT_EQ(metrics.tmInternalLeading, c.cell - c.em);
            SIZE size = {};
            GetTextExtentPoint32W(canvas.dc, L"Ag", 2, &size);
            // The height of an extent is the whole cell, whatever letters are measured.
            EXPECT_EQ(size.cy, c.cell);
            SelectObject(canvas.dc, old);
            DeleteObject(font);
        }
    });
    ExpectClean();
}

TEST_F(TextTest, AMeasuredWidthIsTheWidthThatDrawingCovers) {
    Call([&] {
        const uint16_t white = PixelOf(RGB(255, 255, 255));
        struct Case {
            const wchar_t* text;
            LONG height, weight;
            BYTE italic;
        } cases[] = {{L"Memory 12345 KB", -12, FW_NORMAL, 0}, {L"Task Manager", -12, FW_BOLD, 0},
                     {L"\u0420\u0443\u0441\u0441\u043a\u0438\u0439", -12, FW_NORMAL, 0}, {L"Wide W", -24, FW_BOLD, 0}};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
            // A new canvas for each text, so that the ink found belongs to this text alone.
            Canvas canvas(200, 40);
            HFONT font = MakeFont(c.height, c.weight, c.italic);
            HGDIOBJ old = SelectObject(canvas.dc, font);
            SIZE size = {};
            int count = static_cast<int>(wcslen(c.text));
            ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, c.text, count, &size));
            SetBkColor(canvas.dc, RGB(0, 0, 0));  // the opaque cell shows exactly what the text takes
            // The background mode is still opaque here, so the cell is filled with black and even
            // blanks and side bearings count as ink. That is why the edges can be compared
            // exactly, where the transparent drawing below only has limits.
            ExtTextOutW(canvas.dc, 10, 5, 0, nullptr, c.text, static_cast<UINT>(count), nullptr);
            RECT ink = canvas.Ink(white);
            EXPECT_EQ(ink.left, 10);
            EXPECT_EQ(ink.right, 10 + size.cx);
            EXPECT_EQ(ink.bottom - ink.top, size.cy);
            // The glyphs alone stay inside the measured box.
            Canvas glyphs(200, 40);
            SelectObject(glyphs.dc, font);
            SetBkMode(glyphs.dc, TRANSPARENT);
            ExtTextOutW(glyphs.dc, 10, 5, 0, nullptr, c.text, static_cast<UINT>(count), nullptr);
            RECT drawn = glyphs.Ink(white);
            EXPECT_GE(drawn.left, 10);
            EXPECT_LE(drawn.right, 10 + size.cx);
            // Staying inside the box is not enough, as a stray mark would do that too; more than
            // half of the measured width has to be spanned.
            EXPECT_GT(drawn.right - drawn.left, size.cx / 2) << "the characters are drawn";
            // The font is selected into two DCs, and both must let go of it before DeleteObject.
            SelectObject(glyphs.dc, GetStockObject(SYSTEM_FONT));
            SelectObject(canvas.dc, old);
            DeleteObject(font);
        }
    });
    ExpectClean();
}

TEST_F(TextTest, ExtentsOfEachPrefixAndWhatFits) {
    Call([&] {
        Canvas canvas(8, 8);
        const wchar_t* text = L"abc def";
        // Each entry is the width from the start through that character: dx[2] is the width of
        // "abc" and dx[6] that of the whole text.
        int dx[7] = {};
        int fit = -1;
        SIZE size = {};
        // With a limit of 0 no character fits, yet all seven extents and the full size are
        // expected: the limit affects only the count.
        ASSERT_TRUE(GetTextExtentExPointW(canvas.dc, text, 7, 0, &fit, dx, &size));
        EXPECT_EQ(fit, 0);
        EXPECT_EQ(dx[6], size.cx);
        SIZE abc = {};
        GetTextExtentPoint32W(canvas.dc, text, 3, &abc);
        EXPECT_EQ(dx[2], abc.cx);
        // All three limits lie from the end of "abc" up to just before the end of the blank. Were
        // dx[2] 20 and dx[3] 23, the limits would be 20, 21 and 22, and three characters fit each
        // time.
        for (int limit : {dx[2], dx[2] + 1, dx[3] - 1}) {
            GetTextExtentExPointW(canvas.dc, text, 7, limit, &fit, nullptr, &size);
            EXPECT_EQ(fit, 3) << limit;
        }
        // A limit equal to the width still fits everything. This relies on size holding the extent
        // of the whole text even after the loop's calls, in which only three characters fitted.
        GetTextExtentExPointW(canvas.dc, text, 7, size.cx, &fit, nullptr, &size);
        EXPECT_EQ(fit, 7);
    });
    ExpectClean();
}

TEST_F(TextTest, CalcRectMeasuresWithoutDrawing) {
    Call([&] {
        const uint16_t white = PixelOf(RGB(255, 255, 255));
        Canvas canvas(200, 100);
        SIZE one = {}, word = {};
        GetTextExtentPoint32W(canvas.dc, L"Memory used", 11, &one);
        GetTextExtentPoint32W(canvas.dc, L"Extraordinarily", 15, &word);
        TEXTMETRICW metrics = {};
        GetTextMetricsW(canvas.dc, &metrics);
        int line = metrics.tmHeight;
        // The expected edges are built from measured widths and the line height, not from fixed
        // numbers. In the word break case the box is 10 wider than "Memory used", too little for
        // another word, so two lines result. A right of -1 means that no exact edge is known, only
        // that it may not pass the box's.
        struct Case {
            const char* what;
            const wchar_t* text;
            UINT format;
            RECT box;
            LONG right, bottom;
        } cases[] = {
            {"one line: the right edge moves to the text's end", L"Memory used", DT_SINGLELINE, {5, 5, 150, 50}, 5 + one.cx, 5 + line},
            {"a shorter box widens too", L"Memory used", DT_SINGLELINE, {5, 5, 20, 6}, 5 + one.cx, 5 + line},
            {"lines of their own", L"Memory used\nMemory used", 0, {0, 0, 150, 0}, one.cx, 2 * line},
            {"broken lines keep the width", L"Memory used Memory used", DT_WORDBREAK, {0, 0, one.cx + 10, 0}, one.cx + 10, 2 * line},
            {"a word wider than the box widens it", L"Extraordinarily", DT_WORDBREAK, {0, 0, 30, 0}, word.cx, line},
            {"the ellipsis keeps to the box", L"Memory used", DT_SINGLELINE | DT_END_ELLIPSIS, {0, 0, one.cx - 1, 0}, -1, line},
            {"an empty text is no line", L"", 0, {3, 3, 50, 50}, 3, 3},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // DT_CALCRECT writes its result into the rectangle, so each case works on a copy and
            // keeps its own box to compare with.
            RECT box = c.box;
            int height = DrawTextW(canvas.dc, c.text, -1, &box, c.format | DT_CALCRECT);
            // The returned height counts from the top of the box: a box starting at 5 with one
            // line of 14 ends at 19 and returns 14.
            EXPECT_EQ(height, box.bottom - c.box.top);
            EXPECT_EQ(box.bottom, c.bottom);
            if (c.right >= 0) EXPECT_EQ(box.right, c.right);
            else EXPECT_LE(box.right, c.box.right);
            EXPECT_EQ(box.left, c.box.left);
            EXPECT_EQ(box.top, c.box.top);
        }
        EXPECT_EQ(canvas.CountOther(RECT{0, 0, 200, 100}, white), 0) << "measuring draws nothing";
    });
    ExpectClean();
}

TEST_F(TextTest, DrawTextAlignsCentresAndClipsInTheBox) {
    Call([&] {
        const uint16_t white = PixelOf(RGB(255, 255, 255));
        SIZE size = {};
        TEXTMETRICW metrics = {};
        struct Case {
            const char* what;
            UINT format;
        } cases[] = {{"left", DT_SINGLELINE}, {"centred", DT_SINGLELINE | DT_CENTER | DT_VCENTER},
                     {"right and bottom", DT_SINGLELINE | DT_RIGHT | DT_BOTTOM}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Canvas canvas(120, 40);
            GetTextExtentPoint32W(canvas.dc, L"Battery", 7, &size);
            GetTextMetricsW(canvas.dc, &metrics);
            SetBkColor(canvas.dc, RGB(0, 0, 0));
            RECT box = {10, 5, 110, 35};
            int returned = DrawTextW(canvas.dc, L"Battery", -1, &box, c.format);
            RECT ink = canvas.Ink(white);
            // For a text 40 wide in the box from 10 to 110, the centred one starts at 10 + 60 / 2
            // = 40 and the right-aligned one at 70.
            int left = c.format & DT_CENTER ? 10 + (100 - size.cx) / 2 : c.format & DT_RIGHT ? 110 - size.cx : 10;
            // With a cell of 14 in the box from 5 to 35, the centred text starts at 5 + 16 / 2 =
            // 13 and the bottom one at 21.
            int top = c.format & DT_VCENTER ? 5 + (30 - metrics.tmHeight) / 2 : c.format & DT_BOTTOM ? 35 - metrics.tmHeight : 5;
            EXPECT_EQ(ink.left, left);
            EXPECT_EQ(ink.top, top);
            EXPECT_EQ(ink.bottom, top + metrics.tmHeight);
            // The value returned is the distance from the top of the box to the bottom of the
            // text, not the text's height: 13 - 5 + 14 = 22 when centred.
            EXPECT_EQ(returned, top - 5 + metrics.tmHeight);
        }
        // Clipped to the box unless DT_NOCLIP.
        for (UINT noclip : {0u, static_cast<UINT>(DT_NOCLIP)}) {
            Canvas canvas(120, 40);
            // The box is 10 wide and 7 high, too small for the word both ways, so unclipped
            // drawing has to show beyond it.
            RECT box = {10, 5, 20, 12};
            DrawTextW(canvas.dc, L"Battery", -1, &box, DT_SINGLELINE | noclip);
            RECT ink = canvas.Ink(white);
            if (noclip) EXPECT_GT(ink.right, 20);
            else EXPECT_TRUE(ink.right <= 20 && ink.bottom <= 12);
        }
    });
    ExpectClean();
}

TEST_F(TextTest, APrefixUnderlinesItsCharacterAndTheEllipsisFitsTheBox) {
    Call([&] {
        const uint16_t white = PixelOf(RGB(255, 255, 255));
        TEXTMETRICW metrics = {};
        Canvas plain(100, 20), prefixed(100, 20), literal(100, 20);
        GetTextMetricsW(plain.dc, &metrics);
        RECT box = {0, 0, 100, 20};
        DrawTextW(plain.dc, L"Settings", -1, &box, DT_SINGLELINE);
        DrawTextW(prefixed.dc, L"&Settings", -1, &box, DT_SINGLELINE);
        DrawTextW(literal.dc, L"&Settings", -1, &box, DT_SINGLELINE | DT_NOPREFIX);
        SIZE s = {}, settings = {};
        GetTextExtentPoint32W(plain.dc, L"S", 1, &s);
        GetTextExtentPoint32W(plain.dc, L"Settings", 8, &settings);
        // The text starts at row 0, so with an ascent of 12 the underline is expected in row 13,
        // the last row of a cell 14 high.
        int underline = metrics.tmAscent + 1;
        int differing = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 100; ++x)
                if (plain.At(x, y) != prefixed.At(x, y)) {
                    ++differing;
                    // Each pixel that differs must lie in the underline's row and under the S.
                    // This also shows that the prefix character takes no width, since otherwise
                    // the later letters would have moved.
                    EXPECT_EQ(y, underline);
                    EXPECT_LT(x, s.cx);
                }
        EXPECT_GT(differing, 0) << "the S is underlined, the rest is as without the prefix";
        EXPECT_GT(literal.Ink(white).right, settings.cx) << "DT_NOPREFIX draws the ampersand";

        Canvas cut(100, 20);
        // Two pixels less than the text needs, which forces the ellipsis.
        RECT narrow = {0, 0, settings.cx - 2, 20};
        // DT_NOCLIP matters here: with clipping, a text cut too late would be trimmed at the edge
        // and the check below would pass anyway.
        DrawTextW(cut.dc, L"Settings", -1, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
        EXPECT_LE(cut.Ink(white).right, narrow.right);
    });
    ExpectClean();
}

TEST_F(TextTest, WordBreaksPutEachLineBelowTheLast) {
    Call([&] {
        const uint16_t white = PixelOf(RGB(255, 255, 255));
        Canvas canvas(200, 100);
        TEXTMETRICW metrics = {};
        GetTextMetricsW(canvas.dc, &metrics);
        SIZE word = {};
        GetTextExtentPoint32W(canvas.dc, L"Storage card", 12, &word);
        // The box has room for "Storage card" but not for another word, so the text breaks into
        // "Storage card", "Storage card" and "Storage": three lines, 42 pixels with a cell of 14.
        RECT box = {0, 0, word.cx + 5, 100};
        // On a black opaque ground a blank left at the end of a line would show as ink past
        // word.cx; on white it would go unseen.
        SetBkColor(canvas.dc, RGB(0, 0, 0));
        int height = DrawTextW(canvas.dc, L"Storage card Storage card Storage", -1, &box, DT_WORDBREAK);
        EXPECT_EQ(height, 3 * metrics.tmHeight);
        RECT ink = canvas.Ink(white);
        EXPECT_EQ(ink.bottom, 3 * metrics.tmHeight);
        EXPECT_EQ(ink.right, word.cx) << "the blank at a break takes no room";
    });
    ExpectClean();
}

}  // namespace
