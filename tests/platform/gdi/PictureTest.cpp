// The drawing as a person sees it: pictures compared with the committed
// expected images (PixelTest.h says how to look at a difference and how to
// rewrite them after an intended change).
#include "GdiFixture.h"
#include "PixelTest.h"

namespace {

// Lines of text in the system font, as a list or a dialog shows them.
void DrawSampleText(HDC dc, int width, int lineHeight) {
    // With no DT_NOPREFIX in the DrawTextW call below, the last line is drawn with its S
    // underlined and with one ampersand for the doubled one. The escapes add an en dash, accented
    // Latin and Cyrillic to the glyphs compared.
    const wchar_t* lines[] = {L"Quick brown fox jumps over a lazy dog.", L"0123456789 (min.) [12:45] 100% \u2013 5 KB",
                              L"\u00c4pfel, \u00e9t\u00e9, Se\u00f1or; \u0420\u0443\u0441\u0441\u043a\u0438\u0439 \u044f\u0437\u044b\u043a",
                              L"&Settings && more"};
    SetBkMode(dc, TRANSPARENT);
    int y = 2;
    for (const wchar_t* text : lines) {
        // At 96 dpi the system font's cell is 14 high, so lineHeight is 15: the four boxes start
        // at 2, 17, 32 and 47 and the bold line takes 62 to 77, still inside a canvas 80 high. One
        // more line would not fit.
        RECT box = {4, y, width - 4, y + lineHeight};
        DrawTextW(dc, text, -1, &box, DT_SINGLELINE);
        y += lineHeight;
    }
    LOGFONTW bold;
    // Starting from the stock font's own description keeps height and face as they are, so the
    // bold line differs from the others in weight alone.
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof bold, &bold);
    bold.lfWeight = FW_BOLD;
    HFONT font = CreateFontIndirectW(&bold);
    HGDIOBJ previous = SelectObject(dc, font);
    RECT box = {4, y, width - 4, y + lineHeight};
    DrawTextW(dc, L"Bold: Task Manager, 12 running", -1, &box, DT_SINGLELINE);
    // The font has to leave the DC before it is deleted, since GDI does not delete a font that is
    // still selected.
    SelectObject(dc, previous);
    DeleteObject(font);
}

struct PictureTest : GdiFixture {
    // Replaces the fixture's set-up with nothing, as each test here boots the profile it needs.
    void SetUp() override {}
};

TEST_F(PictureTest, TextInTheSystemFontAt96And192Dpi) {
    struct Case {
        const char* profile;
        const char* picture;
    } cases[] = {{"ppc-phone-wm5.profile", "text-96dpi"}, {"ppc-vga.profile", "text-192dpi"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        Boot(c.profile);
        Call([&] {
            HDC screen = GetDC(nullptr);
            // 96 dpi gives 1 and 192 dpi gives 2, so the canvas is 240x80 or 480x160. The division
            // is of integers: a profile below 96 dpi would give 0 and an empty canvas.
            int scale = GetDeviceCaps(screen, LOGPIXELSY) / 96;
            ReleaseDC(nullptr, screen);
            Canvas canvas(240 * scale, 80 * scale);
            TEXTMETRICW metrics;
            GetTextMetricsW(canvas.dc, &metrics);
            DrawSampleText(canvas.dc, canvas.width, metrics.tmHeight + scale);
            EXPECT_TRUE(MatchesPicture(canvas.Surface(), c.picture));
        });
        ExpectClean();
    }
}

TEST_F(PictureTest, FrameControlsInTheirStates) {
    Boot("ppc-phone-wm5.profile");
    Call([&] {
        Canvas canvas(200, 96);
        struct Control {
            RECT box;
            UINT type, state;
        } controls[] = {
            {{4, 4, 17, 17}, DFC_SCROLL, DFCS_SCROLLUP},
            {{20, 4, 33, 17}, DFC_SCROLL, DFCS_SCROLLDOWN},
            {{36, 4, 49, 17}, DFC_SCROLL, DFCS_SCROLLLEFT},
            {{52, 4, 65, 17}, DFC_SCROLL, DFCS_SCROLLRIGHT},
            {{68, 4, 81, 17}, DFC_SCROLL, DFCS_SCROLLUP | DFCS_INACTIVE},
            {{84, 4, 97, 17}, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED},
            {{4, 22, 196, 34}, DFC_SCROLL, DFCS_SCROLLUP},
            {{4, 36, 196, 48}, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE},
            {{4, 54, 64, 76}, DFC_BUTTON, DFCS_BUTTONPUSH},
            {{68, 54, 128, 76}, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED},
            {{132, 54, 192, 76}, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_INACTIVE},
            {{4, 80, 17, 93}, DFC_BUTTON, DFCS_BUTTONCHECK},
            {{20, 80, 33, 93}, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED},
            {{36, 80, 49, 93}, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE},
            {{56, 80, 69, 93}, DFC_BUTTON, DFCS_BUTTONRADIO},
            {{72, 80, 85, 93}, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED},
        };
        for (Control& control : controls) EXPECT_TRUE(DrawFrameControl(canvas.dc, &control.box, control.type, control.state));
        // The buttons' texts as the controls draw them over the face.
        SetBkMode(canvas.dc, TRANSPARENT);
        const wchar_t* texts[] = {L"Reset", L"Reset", L"Reset"};
        COLORREF colors[] = {COLOR_BTNTEXT, COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT};
        for (int i = 0; i < 3; ++i) {
            SetTextColor(canvas.dc, colors[i]);
            // Entries 8 to 10 of the table are the three push buttons (normal, pushed, inactive).
            // A row added or removed above them moves these indices, and the texts would land on
            // other controls.
            RECT box = controls[8 + i].box;
            DrawTextW(canvas.dc, texts[i], -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
        EXPECT_TRUE(MatchesPicture(canvas.Surface(), "frame-controls"));
    });
    ExpectClean();
}

TEST_F(PictureTest, IconsDrawnThroughTheirMasksOverColour) {
    sim::Device::RegisterProgramResources(L"morvik", MORVIK_SERVICE_RES_PATH);
    Boot("ppc-phone-wm5.profile");
    ASSERT_TRUE(device->InstallProgram(L"\\Windows\\Morvik.exe", L"morvik"));
    Call(
        [&] {
            Canvas canvas(240, 64, RGB(0x31, 0x6A, 0xC5));
            // Half of the ground in stripes, so that a pixel the mask leaves would show against both.
            HBRUSH stripe = CreateSolidBrush(RGB(0xFF, 0xCC, 0x00));
            // Each 8 pixels hold 4 of stripe and 4 of the ground colour, from x = 120 to the right
            // edge.
            for (int x = 120; x < 240; x += 8) {
                RECT band = {x, 0, x + 4, 64};
                FillRect(canvas.dc, &band, stripe);
            }
            DeleteObject(stripe);
            HINSTANCE instance = GetModuleHandleW(nullptr);
            int x = 4;
            // x runs 4, 24, 60, so the largest icon ends at 108, left of the stripes. The copies
            // drawn 120 further right start at 124, 144 and 180 and end at 228, inside the canvas.
            for (int size : {16, 32, 48}) {
                HICON icon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCE(105), IMAGE_ICON, size, size, 0));
                // Inside the lambda a failed ASSERT leaves only the lambda; the test goes on to
                // ExpectClean.
                ASSERT_NE(icon, nullptr);
                EXPECT_TRUE(DrawIconEx(canvas.dc, x, 8, icon, size, size, 0, nullptr, DI_NORMAL));
                EXPECT_TRUE(DrawIconEx(canvas.dc, x + 120, 8, icon, size, size, 0, nullptr, DI_NORMAL));
                x += size + 4;
                DestroyIcon(icon);
            }
            HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR16 | ILC_MASK, 2, 2);
            HICON icon = LoadIconW(instance, MAKEINTRESOURCE(11004));
            // The first image added gets index 0, and -1 would mean failure. The list keeps its
            // own copy of the image, so the icon is still destroyed separately below.
            EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
            EXPECT_TRUE(ImageList_Draw(list, 0, canvas.dc, 4, 40, ILD_NORMAL));
            EXPECT_TRUE(ImageList_Draw(list, 0, canvas.dc, 124, 40, ILD_NORMAL));
            DestroyIcon(icon);
            ImageList_Destroy(list);
            EXPECT_TRUE(MatchesPicture(canvas.Surface(), "icons-over-colour"));
        },
        L"\\Windows\\Morvik.exe");
    ExpectClean();
}

}  // namespace
