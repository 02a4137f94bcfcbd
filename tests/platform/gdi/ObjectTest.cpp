// GDI objects as a process holds them: what SelectObject displaces, what
// GetObjectW reports, the stock objects, the device's capabilities, and the
// accounting of what a process leaves behind or misuses.
#include "GdiFixture.h"

namespace {

using ObjectTest = GdiFixture;

TEST_F(ObjectTest, SelectObjectReturnsWhatItDisplacedStartingWithTheDefaults) {
    Call([&] {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
        LOGFONTW logical = {};
        logical.lfHeight = -20;
        HFONT font = CreateFontIndirectW(&logical);
        // The default bitmap is kept because it must go back into the DC before the test's own
        // bitmap can be deleted.
        HGDIOBJ defaultBitmap = SelectObject(dc, bitmap);
        EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
        EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
        EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
        BITMAP described = {};
        // GetObjectW returns the number of bytes it wrote, so equality means that the whole
        // structure was filled.
        ASSERT_EQ(GetObjectW(defaultBitmap, sizeof described, &described), static_cast<int>(sizeof described));
        EXPECT_EQ(described.bmWidth, 1) << "a new memory DC holds a one-pixel monochrome bitmap";
        EXPECT_EQ(described.bmBitsPixel, 1);
        // Putting the defaults back returns the test's objects in turn, which proves that each one
        // was really selected.
        EXPECT_EQ(SelectObject(dc, defaultBitmap), bitmap);
        EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
        EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush);
        EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), font);
        EXPECT_EQ(SelectObject(screen, bitmap), nullptr) << "only a memory DC takes a bitmap";
        // None of the four is selected any longer, so each deletion must succeed.
        for (HGDIOBJ object : {static_cast<HGDIOBJ>(bitmap), static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(brush),
                               static_cast<HGDIOBJ>(font)})
            EXPECT_TRUE(DeleteObject(object));
        EXPECT_FALSE(DeleteObject(pen)) << "an object is deleted once";
        EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH))) << "deleting a stock object does nothing";
        EXPECT_TRUE(DeleteDC(dc));
        EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
        // The stock objects and the DC's default bitmap do not count as held: with the test's own
        // objects and both DCs gone, the number is zero.
        EXPECT_EQ(sim::gdi::ObjectsHeldBy(*device, GetCurrentProcessId()), 0);
    });
    ExpectClean();
}

TEST_F(ObjectTest, ABitmapCompatibleWithAFreshMemoryDcIsMonochromeAndOneOfTheScreenIsNot) {
    Call([&] {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        // The fresh DC still holds its default one-bit bitmap, and the new bitmap takes its format
        // from that one.
        HBITMAP mono = CreateCompatibleBitmap(dc, 10, 3);
        HBITMAP color = CreateCompatibleBitmap(screen, 10, 3);
        BITMAP a = {}, b = {};
        GetObjectW(mono, sizeof a, &a);
        GetObjectW(color, sizeof b, &b);
        EXPECT_EQ(a.bmBitsPixel, 1);
        // Rows are padded to 16 bits: ten one-bit pixels need 10 bits and take 2 bytes, while ten
        // 16-bit pixels take 20.
        EXPECT_EQ(a.bmWidthBytes, 2);
        EXPECT_EQ(b.bmBitsPixel, 16);
        EXPECT_EQ(b.bmWidthBytes, 20);
        EXPECT_EQ(b.bmBits, nullptr);
        // A bitmap lives in one DC at a time.
        HDC other = CreateCompatibleDC(screen);
        HGDIOBJ first = SelectObject(dc, color);
        // The bitmap is still in dc, so the second DC is refused it. Once dc has its first bitmap
        // back, the same call succeeds.
        EXPECT_EQ(SelectObject(other, color), nullptr);
        SelectObject(dc, first);
        EXPECT_NE(SelectObject(other, color), nullptr);
        // The bitmap is still selected here on purpose: deleting the DC has to free it, or the
        // DeleteObject below would fail.
        DeleteDC(other);
        DeleteDC(dc);
        EXPECT_TRUE(DeleteObject(color)) << "a DC that is deleted lets go of its bitmap";
        DeleteObject(mono);
        ReleaseDC(nullptr, screen);
    });
    ExpectClean();
}

TEST_F(ObjectTest, TheSystemFontIsTahomaOfTheDevicesDotsPerInch) {
    struct Case {
        const char* profile;
        // A negative height is the character height in pixels. Both -12 at 96 dots per inch and
        // -24 at 192 come to 9 points: 9 * 96 / 72 = 12 and 9 * 192 / 72 = 24.
        LONG height;
        int dpi, width, heightPx;
    } cases[] = {{"ppc-phone-wm5.profile", -12, 96, 240, 320}, {"ppc-vga.profile", -24, 192, 480, 640},
                 {"smartphone-wm5.profile", -12, 96, 176, 220}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        Boot(c.profile);
        Call([&] {
            LOGFONTW font = {};
            ASSERT_EQ(GetObjectW(GetStockObject(SYSTEM_FONT), sizeof font, &font), static_cast<int>(sizeof font));
            EXPECT_EQ(font.lfHeight, c.height);
            EXPECT_EQ(font.lfWeight, FW_NORMAL);
            EXPECT_EQ(font.lfItalic, 0);
            EXPECT_STREQ(font.lfFaceName, L"Tahoma");
            // With size 0 and no buffer the call only reports how many bytes it would write.
            EXPECT_EQ(GetObjectW(GetStockObject(SYSTEM_FONT), 0, nullptr), static_cast<int>(sizeof font));
            HDC screen = GetDC(nullptr);
            EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), c.dpi);
            EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), c.dpi);
            EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 16);
            EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
            EXPECT_EQ(GetDeviceCaps(screen, HORZRES), c.width);
            EXPECT_EQ(GetDeviceCaps(screen, VERTRES), c.heightPx);
            ReleaseDC(nullptr, screen);
        });
        ExpectClean();
    }
}

// Seven objects are left over: the screen's DC, the memory DC, the brush, the pen, the font, the
// bitmap and the image list. A new creating call in the lambda changes the number in all the
// checks on it. ExpectClean is missing because it would fail on this intended leak.
TEST_F(ObjectTest, WhatAProcessKeepsIsALeakOfItsOwnAndGoesWithIt) {
    HGDIOBJ kept = nullptr;
    Call([&] {
        GetDC(nullptr);
        HDC memory = CreateCompatibleDC(nullptr);
        SelectObject(memory, CreateSolidBrush(RGB(1, 2, 3)));  // selected and never deleted
        CreatePen(PS_DASH, 1, 0);
        LOGFONTW font = {};
        CreateFontIndirectW(&font);
        kept = CreateBitmap(4, 4, 1, 1, nullptr);
        ImageList_Create(16, 16, ILC_MASK, 1, 1);
    });
    EXPECT_TRUE(Logged("test.exe leak gdi=7"));
    // The seven objects make a single entry, which carries their number.
    ASSERT_EQ(device->Leaks().size(), 1u);
    EXPECT_EQ(device->Leaks()[0].gdiObjects, 7);
    // The handle outlives the process only as a value; looking it up finds no surface any more.
    EXPECT_EQ(sim::gdi::BitmapSurface(*device, static_cast<HBITMAP>(kept)), nullptr) << "released at the end";
}

// HolderMain stores its handles here so that the test can try them from another process.
HGDIOBJ g_heldBrush = nullptr;
HDC g_heldDc = nullptr;

// Holds a brush and a DC of its own for as long as it runs.
int HolderMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    g_heldBrush = CreateSolidBrush(RGB(9, 9, 9));
    g_heldDc = CreateCompatibleDC(nullptr);
    // The process must stay alive: if it returned, its objects would be released and the test
    // would only try dead handles.
    Sleep(INFINITE);
    return 0;
}

TEST_F(ObjectTest, AnotherProcesssObjectsAreNoHandlesHere) {
    sim::Device::RegisterProgram(L"gdiholder", &HolderMain);
    ASSERT_TRUE(device->InstallProgram(L"\\Windows\\holder.exe", L"gdiholder"));
    ASSERT_NE(device->Start(L"\\Windows\\holder.exe"), 0u);
    // HolderMain gets its turn only while the device runs; the check below makes sure that it has
    // stored its brush.
    device->RunFor(10);
    ASSERT_NE(g_heldBrush, nullptr);
    Call([&] {
        // The handles are good in the holder's process but not in this one, so selecting and
        // deleting both fail.
        EXPECT_EQ(SelectObject(g_heldDc, GetStockObject(BLACK_BRUSH)), nullptr);
        EXPECT_FALSE(DeleteObject(g_heldBrush));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_FALSE(DeleteDC(g_heldDc));
        // The stock objects are everyone's.
        EXPECT_NE(GetObjectW(GetStockObject(SYSTEM_FONT), 0, nullptr), 0);
    });
    // The refused calls must not have taken anything from the holder. It is still running, so what
    // it holds is no leak and ExpectClean passes.
    EXPECT_NE(sim::gdi::ObjectsHeldBy(*device, device->FindProcessByName(L"holder.exe")->id), 0);
    ExpectClean();
}

TEST_F(ObjectTest, MisusesAreJournaledAndRefused) {
    Call([&] {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
        HGDIOBJ old = SelectObject(dc, brush);
        // The brush survives the refusal, so it can be deleted properly further down once the old
        // one is back in the DC.
        EXPECT_FALSE(DeleteObject(brush)) << "a brush still selected stays";
        EXPECT_TRUE(Logged("test.exe gdi-misuse call=DeleteObject object=" + sim::gdi::HandleText(brush) +
                           " kind=brush reason=selected"));
        EXPECT_FALSE(DeleteDC(screen)) << "the screen's DC is released, not deleted";
        EXPECT_TRUE(Logged("gdi-misuse call=DeleteDC dc=" + sim::gdi::HandleText(screen) + " reason=from-GetDC"));
        // The handle is a made-up number that stands for no window of this test; the journal line
        // below repeats it as text.
        HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x00010010));
        EXPECT_EQ(ReleaseDC(window, screen), 0) << "released for another window than it was got for";
        EXPECT_TRUE(Logged("gdi-misuse call=ReleaseDC dc=" + sim::gdi::HandleText(screen) + " window=0x00010010"));
        EXPECT_EQ(ReleaseDC(nullptr, dc), 0) << "a memory DC is deleted, not released";
        SelectObject(dc, old);
        EXPECT_TRUE(DeleteObject(brush));
        EXPECT_TRUE(DeleteDC(dc));
        // The refused DeleteDC and ReleaseDC calls left the screen's DC in place, so the proper
        // release returns 1. After it the handle is used up and a second release returns 0.
        EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
        EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
    });
    // Misuse lines do not spoil this check, which looks only at unmodelled calls and leaks.
    ExpectClean();
}

TEST_F(ObjectTest, ACreationFaultFailsTheCallAsOutOfMemory) {
    // Each fault names a call and a text that its arguments must match: the bitmap's size or the
    // font's face name. With 1, the first matching call fails and the next one succeeds, as the
    // two bitmaps below show.
    device->faults.Add("CreateCompatibleBitmap", "64x64", 1);
    device->faults.Add("CreateFontIndirectW", "Tahoma", 1);
    Call([&] {
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(CreateCompatibleBitmap(screen, 64, 64), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
        HBITMAP second = CreateCompatibleBitmap(screen, 64, 64);
        EXPECT_NE(second, nullptr);
        LOGFONTW font = {};
        // The system font's description supplies the face name Tahoma, which the second fault
        // waits for.
        GetObjectW(GetStockObject(SYSTEM_FONT), sizeof font, &font);
        EXPECT_EQ(CreateFontIndirectW(&font), nullptr);
        // The failed calls created nothing, so only the second bitmap and the DC have to be given
        // back.
        DeleteObject(second);
        ReleaseDC(nullptr, screen);
    });
    EXPECT_TRUE(Logged("fault CreateCompatibleBitmap \"64x64\""));
    ExpectClean();
}

}  // namespace
