// A dialog with each control in its states, on the screen of a 240x320
// Pocket PC and of the 480x640 one, where the dialog units of its font make
// every control twice as large; compared with the committed pictures
// (platform/gdi/PixelTest.h).
#include "DialogTestProgram.h"
#include "gdi/GdiState.h"
#include "platform/gdi/PixelTest.h"

namespace {

// The gallery's controls as the picture shows them: pushed, checked, half
// checked, disabled, with texts, a selection and the caret.
bool SetUpGallery(HWND dialog, UINT message, WPARAM, LPARAM, BOOL* answer) {
    if (message != WM_INITDIALOG) return false;
    SetDlgItemTextW(dialog, IDC_TEXT, L"Text");
    SetDlgItemTextW(dialog, IDC_CARET, L"Focus");
    SetDlgItemTextW(dialog, IDC_SELECTED, L"Selected text");
    SendDlgItemMessageW(dialog, IDC_SELECTED, EM_SETSEL, 0, 8);
    SetDlgItemTextW(dialog, IDC_PASSWORD, L"secret");
    SetDlgItemTextW(dialog, IDC_LINES, L"Several lines of text wrap at the edge of the field.");
    SetDlgItemTextW(dialog, IDC_EDIT_OFF, L"Disabled");
    SendDlgItemMessageW(dialog, IDC_PRESSED, BM_SETSTATE, TRUE, 0);
    CheckDlgButton(dialog, IDC_CHECKED, BST_CHECKED);
    CheckDlgButton(dialog, IDC_MIXED, BST_INDETERMINATE);
    CheckDlgButton(dialog, IDC_CHECK_OFF, BST_CHECKED);
    CheckRadioButton(dialog, IDC_ONE, IDC_TWO, IDC_TWO);
    HWND caret = GetDlgItem(dialog, IDC_CARET);
    SetFocus(caret);
    SendMessageW(caret, EM_SETSEL, 5, 5);
    *answer = FALSE;
    return true;
}

TEST(DialogPictureTest, EachControlInItsStatesOnTheSmallAndTheLargeScreen) {
    struct Case {
        const char* profile;
        const char* picture;
    } cases[] = {
        {"ppc-phone-wm5.profile", "dialog-controls-240x320"},
        {"ppc-vga.profile", "dialog-controls-480x640"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        sim::Device device;
        if (!BootForPictures(device, c.profile)) return;
        Heard().handle = &SetUpGallery;
        DWORD process = StartDialogProgram(device, [](HINSTANCE instance) {
            DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_GALLERY), nullptr, &RecordingDialogProc, 0);
        });
        device.RunFor(100);
        EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(device), c.picture));
        device.TypeKey(VK_ESCAPE);
        device.RunFor(100);
        ExpectProgramEnded(device, process);
        Heard() = DialogLog{};
    }
}

}  // namespace
