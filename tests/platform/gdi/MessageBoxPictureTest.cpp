// Message boxes on the screen, compared with the committed pictures
// (PixelTest.h): the frame, the caption band, the icon, the wrapped text and
// the buttons with the default one marked, over the Today screen.
#include "GdiFixture.h"
#include "PixelTest.h"

namespace {

struct Box {
    const wchar_t* text;
    const wchar_t* caption;
    UINT type;
};
// A program's entry point has no parameter for the box, so the test hands it over here. It must
// point to a live Box while AskingProgram runs.
const Box* gBox = nullptr;

int AskingProgram(HINSTANCE, HINSTANCE, LPWSTR, int) {
    MessageBoxW(nullptr, gBox->text, gBox->caption, gBox->type);
    return 0;
}

struct MessageBoxPictureTest : GdiFixture {
    // Each case boots a profile of its own, so the base class's boot is left out.
    void SetUp() override {}
    // The cases are local to the test, so the pointer must not outlast it.
    void TearDown() override { gBox = nullptr; }
};

TEST_F(MessageBoxPictureTest, ABoxShowsItsCaptionIconTextAndButtons) {
    const wchar_t* longText =
        L"The settings file could not be read. The buttons keep the meanings they had before; "
        L"open the settings to write the file again.";
    struct Case {
        const char* profile;
        Box box;
        const char* picture;
    } cases[] = {
        {"ppc-phone-wm5.profile", {L"Save the changes?", L"Notes", MB_YESNOCANCEL | MB_ICONQUESTION}, "box-question"},
        {"ppc-phone-wm5.profile", {longText, L"Morvik", MB_OK | MB_ICONEXCLAMATION}, "box-wrapped-warning"},
        {"ppc-phone-wm5.profile", {L"Unknown action 38", L"Morvik error", MB_OKCANCEL | MB_ICONHAND | MB_DEFBUTTON2},
         "box-error"},
        {"ppc-vga.profile", {L"The battery is low.", L"Power", MB_OK | MB_ICONASTERISK}, "box-information-vga"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Boot(c.profile);
        gBox = &c.box;
        // The name registered here is what ties the installed file to AskingProgram.
        sim::Device::RegisterProgram(L"asking", &AskingProgram);
        device->InstallProgram(L"\\Windows\\asking.exe", L"asking");
        device->RunFor(1000);
        DWORD process = device->Start(L"\\Windows\\asking.exe");
        // Start alone does not show the box; the device has to run for the program to reach
        // MessageBoxW.
        device->RunFor(100);
        ASSERT_EQ(device->OpenMessageBoxes(), 1);
        EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(*device), c.picture));
        // The low four bits of the type hold the button set. MB_YESNOCANCEL | MB_ICONQUESTION
        // leaves 3, not MB_OK, so that box is answered with IDCANCEL, a button it has.
        device->AnswerMessageBox((c.box.type & 0x0F) == MB_OK ? IDOK : IDCANCEL);
        device->RunFor(100);
        // The answer lets MessageBoxW return, and the program ends with it.
        EXPECT_FALSE(device->Running(process));
        ExpectClean();
    }
}

}  // namespace
