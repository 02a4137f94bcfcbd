// Pixels in the device's 5-6-5 format, the system colours, and the
// primitives drawn pixel for pixel: rectangles, lines, patterns, the focus
// rectangle and blits between colour and monochrome pictures.
#include "GdiFixture.h"

namespace {

using sim::gdi::PixelOf;

using DrawingTest = GdiFixture;

// Red and blue keep their top five bits and green its top six. For 0x12, 0x34, 0x56 that gives
// 0x10, 0x34, 0x50, and RGB(7, 3, 7) falls to black because only dropped bits were set.
TEST_F(DrawingTest, ColoursRoundToTheDevicesPixelsAsTheDeviceReadsThemBack) {
    struct Case {
        COLORREF asked, nearest;
    } cases[] = {
        {RGB(255, 255, 255), RGB(248, 252, 248)},  // the low bits are gone, not rounded up
        {RGB(0, 0, 0), RGB(0, 0, 0)},
        {RGB(7, 3, 7), RGB(0, 0, 0)},
        {RGB(8, 4, 8), RGB(8, 4, 8)},
        {RGB(0x12, 0x34, 0x56), RGB(0x10, 0x34, 0x50)},
    };
    Call([&] {
        Canvas canvas(4, 4);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.asked);
            EXPECT_EQ(GetNearestColor(canvas.dc, c.asked), c.nearest);
            // SetPixel returns the colour it really stored, so it must agree with GetNearestColor
            // and with the pixel read back.
            EXPECT_EQ(SetPixel(canvas.dc, 1, 1, c.asked), c.nearest);
            EXPECT_EQ(GetPixel(canvas.dc, 1, 1), c.nearest);
        }
        // Columns run from 0 to 3, so x = 4 is the first one outside.
        EXPECT_EQ(GetPixel(canvas.dc, 4, 0), CLR_INVALID) << "outside the bitmap";
    });
    ExpectClean();
}

TEST_F(DrawingTest, SystemColoursComeFromTheProfilesSchemeByIndexWithTheFlag) {
    // The scheme is changed before the device boots. Boot replaces the device that SetUp made, so
    // handles from before this line would belong to a device that is gone.
    Boot("minimal.profile", [](sim::Profile& p) { p.Set("colors", "highlight", "#102030"); });
    Call([&] {
        EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0x10, 0x20, 0x30));
        EXPECT_EQ(GetSysColor(13), RGB(0x10, 0x20, 0x30)) << "the index alone works too";
        EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
        // C_SYS_COLOR_TYPES is the number of colours and so the first index past the end: the
        // colour comes back as 0 and the brush as null.
        EXPECT_EQ(GetSysColor(C_SYS_COLOR_TYPES), 0u);
        EXPECT_EQ(GetSysColorBrush(C_SYS_COLOR_TYPES), nullptr);
        Canvas canvas(6, 2);
        // A brush, FillRect's index plus one and a text colour all stand for the scheme's colour.
        RECT left = {0, 0, 2, 2}, middle = {2, 0, 4, 2}, right = {4, 0, 6, 2};
        FillRect(canvas.dc, &left, GetSysColorBrush(COLOR_HIGHLIGHT));
        // The plus one is the Win32 convention for passing a colour index where a brush handle is
        // expected.
        FillRect(canvas.dc, &middle, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_HIGHLIGHT + 1)));
        HBRUSH indexed = CreateSolidBrush(COLOR_HIGHLIGHT);
        FillRect(canvas.dc, &right, indexed);
        DeleteObject(indexed);
        // The three fills together cover the 6x2 canvas, so one count checks them all. 0x10, 0x20
        // and 0x30 have no low bits to lose in the 5-6-5 format.
        EXPECT_EQ(canvas.CountOther(RECT{0, 0, 6, 2}, PixelOf(RGB(0x10, 0x20, 0x30))), 0);
        EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_HIGHLIGHT))) << "a system brush stays";
        // With no buffer GetObjectW returns the size it would need, so a nonzero result shows that
        // the brush still exists after the DeleteObject above.
        EXPECT_NE(GetObjectW(GetSysColorBrush(COLOR_HIGHLIGHT), 0, nullptr), 0);
    });
    ExpectClean();
}

TEST_F(DrawingTest, RectanglesLinesAndPatternsCoverExactlyTheirPixels) {
    Call([&] {
        const uint16_t white = PixelOf(RGB(255, 255, 255)), black = 0, red = PixelOf(RGB(255, 0, 0));
        Canvas canvas(20, 20);
        HBRUSH redBrush = CreateSolidBrush(RGB(255, 0, 0));
        HGDIOBJ oldBrush = SelectObject(canvas.dc, redBrush);
        // A black frame from (2,2) to (9,9) inclusive around red.
        EXPECT_TRUE(Rectangle(canvas.dc, 2, 2, 10, 10));
        // The right and bottom edges of a RECT are exclusive, so this covers 3 to 8, the inside of
        // the frame.
        EXPECT_EQ(canvas.CountOther(RECT{3, 3, 9, 9}, red), 0);
        EXPECT_EQ(canvas.At(2, 2), black);
        EXPECT_EQ(canvas.At(9, 9), black);
        EXPECT_EQ(canvas.At(10, 10), white);
        EXPECT_EQ(canvas.CountOther(RECT{2, 2, 10, 3}, black), 0);
        // Without a pen one pixel less to the right and below is filled.
        SelectObject(canvas.dc, GetStockObject(NULL_PEN));
        Rectangle(canvas.dc, 12, 12, 16, 16);
        // Ink reports an exclusive edge: the last red column is 14, so right is 15. The first
        // rectangle ends at column 9 and does not affect it.
        EXPECT_EQ(canvas.Ink(white).right, 15);
        EXPECT_EQ(canvas.CountOther(RECT{12, 12, 15, 15}, red), 0);
        EXPECT_EQ(canvas.At(15, 15), white);
        SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
        // The red brush must leave the DC before it is deleted, since DeleteObject refuses a brush
        // that is still selected.
        SelectObject(canvas.dc, oldBrush);
        DeleteObject(redBrush);

        // A line leaves its end point out; the current position moves to it.
        Canvas lines(10, 10);
        POINT before = {};
        MoveToEx(lines.dc, 1, 1, &before);
        LineTo(lines.dc, 6, 1);
        EXPECT_EQ(lines.CountOther(RECT{1, 1, 6, 2}, black), 0);
        EXPECT_EQ(lines.At(6, 1), white);
        // This line starts at (6,1), the point the previous one left out, so that pixel turns
        // black now while the new end at (6,5) stays white.
        LineTo(lines.dc, 6, 5);
        EXPECT_EQ(lines.At(6, 1), black);
        EXPECT_EQ(lines.At(6, 5), white);
        POINT corner[] = {{0, 9}, {9, 9}};
        EXPECT_TRUE(Polyline(lines.dc, corner, 2));
        EXPECT_EQ(lines.At(8, 9), black);
        EXPECT_EQ(lines.At(9, 9), white);

        // PATINVERT and DSTINVERT twice give back what was there.
        Canvas pattern(8, 8);
        SelectObject(pattern.dc, GetStockObject(BLACK_BRUSH));
        // The canvas starts out white, so this makes columns 0 to 3 black and leaves 4 to 7 white.
        PatBlt(pattern.dc, 0, 0, 4, 8, PATCOPY);
        SelectObject(pattern.dc, GetStockObject(WHITE_BRUSH));
        // PATINVERT XORs the picture with the white brush and DSTINVERT flips it without using the
        // brush. The 4x4 square spans columns 2 to 5, so both the black and the white half are
        // flipped and must come back.
        for (DWORD rop : {PATINVERT, DSTINVERT}) {
            PatBlt(pattern.dc, 2, 2, 4, 4, rop);
            EXPECT_NE(pattern.At(3, 3), black);
            PatBlt(pattern.dc, 2, 2, 4, 4, rop);
            EXPECT_EQ(pattern.CountOther(RECT{0, 0, 4, 8}, black), 0);
            EXPECT_EQ(pattern.CountOther(RECT{4, 0, 8, 8}, white), 0);
        }
        // SRCCOPY needs a source DC, which PatBlt has no parameter for, so the call fails.
        EXPECT_FALSE(PatBlt(pattern.dc, 0, 0, 2, 2, SRCCOPY)) << "PatBlt takes no source";
    });
    ExpectClean();
}

// The frame is 10 wide and 6 high, so its border has 2 * (10 + 6) - 4 = 28 pixels, and every other
// one gives the 14 counted below.
TEST_F(DrawingTest, TheFocusRectangleIsADottedFrameThatASecondCallTakesAway) {
    Call([&] {
        const uint16_t white = PixelOf(RGB(255, 255, 255));
        Canvas canvas(12, 8);
        RECT frame = {1, 1, 11, 7};
        DrawFocusRect(canvas.dc, &frame);
        EXPECT_NE(canvas.At(1, 1), white);
        EXPECT_EQ(canvas.At(2, 1), white) << "every other pixel";
        EXPECT_NE(canvas.At(3, 1), white);
        EXPECT_EQ(canvas.CountOther(RECT{2, 2, 10, 6}, white), 0) << "the inside stays";
        EXPECT_EQ(canvas.CountOther(RECT{0, 0, 12, 8}, white), 14);
        // The dots are inverted rather than painted, so the same call on the same rectangle
        // restores the ground.
        DrawFocusRect(canvas.dc, &frame);
        EXPECT_EQ(canvas.CountOther(RECT{0, 0, 12, 8}, white), 0);
    });
    ExpectClean();
}

TEST_F(DrawingTest, BlitsCopyWhatLiesInsideTheSourceAndMapMonochromeByTheDcsColours) {
    Call([&] {
        const uint16_t white = PixelOf(RGB(255, 255, 255)), blue = PixelOf(RGB(0, 0, 255));
        Canvas source(4, 4, RGB(0, 0, 255));
        Canvas target(10, 10);
        // Asked for more than the source holds: only its 4x4 pixels arrive.
        EXPECT_TRUE(BitBlt(target.dc, 2, 2, 8, 8, source.dc, 0, 0, SRCCOPY));
        RECT ink = target.Ink(white);
        EXPECT_EQ(ink.left, 2);
        EXPECT_EQ(ink.right, 6);
        EXPECT_EQ(ink.bottom, 6);
        EXPECT_EQ(target.CountOther(RECT{2, 2, 6, 6}, blue), 0);

        // A monochrome source draws black in the text colour and white in the background colour.
        unsigned char bits[] = {0xA0, 0, 0x50, 0};  // rows padded to 16 bits: 1010, 0101
        HBITMAP mono = CreateBitmap(4, 2, 1, 1, bits);
        HDC monoDc = CreateCompatibleDC(target.dc);
        HGDIOBJ old = SelectObject(monoDc, mono);
        SetTextColor(target.dc, RGB(255, 0, 0));
        SetBkColor(target.dc, RGB(0, 255, 0));
        // The colours are taken from the target DC. Pixel (0,8) has a set bit and turns green, the
        // background colour; (1,8) and (0,9) have clear bits and turn red, the text colour.
        BitBlt(target.dc, 0, 8, 4, 2, monoDc, 0, 0, SRCCOPY);
        const uint16_t red = PixelOf(RGB(255, 0, 0)), green = PixelOf(RGB(0, 255, 0));
        EXPECT_EQ(target.At(0, 8), green);
        EXPECT_EQ(target.At(1, 8), red);
        EXPECT_EQ(target.At(0, 9), red);
        // A colour source into monochrome: the source's background colour becomes white, the rest black.
        SetBkColor(target.dc, RGB(0, 255, 0));
        // The roles are swapped, and target.dc is now the source whose background colour decides.
        // Green at (0,8) becomes white and red at (1,8) becomes black, which gives back the
        // original bits.
        BitBlt(monoDc, 0, 0, 4, 2, target.dc, 0, 8, SRCCOPY);
        const sim::gdi::Surface& back = *sim::gdi::BitmapSurface(*device, mono);
        EXPECT_EQ(back.At(0, 0), sim::gdi::kWhite);
        EXPECT_EQ(back.At(1, 0), sim::gdi::kBlack);
        // The bitmap is taken out of the DC first, then the DC goes, then the bitmap; ExpectClean
        // would report whatever was left behind.
        SelectObject(monoDc, old);
        DeleteDC(monoDc);
        DeleteObject(mono);

        // Within one picture the source is read as it was before the copy.
        Canvas strip(6, 1);
        SetPixel(strip.dc, 0, 0, RGB(255, 0, 0));
        SetPixel(strip.dc, 1, 0, RGB(0, 0, 255));
        // Columns 0 to 3 move to 1 to 4, so source and target overlap. A plain copy from left to
        // right would overwrite the blue pixel at 1 before reading it and put red at 2.
        BitBlt(strip.dc, 1, 0, 4, 1, strip.dc, 0, 0, SRCCOPY);
        EXPECT_EQ(strip.At(1, 0), red);
        EXPECT_EQ(strip.At(2, 0), blue);
    });
    ExpectClean();
}

TEST_F(DrawingTest, TheScreensDcDrawsOnTheFramebufferWhichTurnsWithTheScreen) {
    Boot("minimal.profile", [](sim::Profile& p) { p.Set("display", "orientations", "0, 90"); });
    Call([&] {
        HDC screen = GetDC(nullptr);
        RECT box = {0, 0, 10, 10};
        FillRect(screen, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const sim::gdi::Surface& shown = sim::gdi::Screen(*device);
        EXPECT_EQ(shown.width, 240);
        EXPECT_EQ(shown.At(9, 9), PixelOf(RGB(255, 255, 255)));
        // The box ends before (10,10), where the framebuffer still holds its black.
        EXPECT_EQ(shown.At(10, 10), 0);
        DEVMODEW mode = {};
        mode.dmSize = sizeof mode;
        // dmFields names the members that count; here that is the orientation alone.
        mode.dmFields = DM_DISPLAYORIENTATION;
        mode.dmDisplayOrientation = DMDO_90;
        ASSERT_EQ(ChangeDisplaySettingsExW(nullptr, &mode, nullptr, CDS_RESET, nullptr), DISP_CHANGE_SUCCESSFUL);
        // The surface is fetched again after the turn instead of going through the earlier
        // reference. The DC obtained before the turn must report the new width as well.
        EXPECT_EQ(sim::gdi::Screen(*device).width, 320);
        EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 320);
        ReleaseDC(nullptr, screen);
    });
    ExpectClean();
}

}  // namespace
