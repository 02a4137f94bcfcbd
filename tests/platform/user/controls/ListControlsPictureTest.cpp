// A dialog with a drop-down list, a list box that scrolls and a number with
// its up-down, on the screen of a 240x320 Pocket PC and of the 480x640 one;
// then the same dialog with the drop-down list open over the list box.
// Compared with the committed pictures (platform/gdi/PixelTest.h).
#include "../dialogs/DialogTestProgram.h"
#include "gdi/GdiState.h"
#include "platform/gdi/PixelTest.h"

namespace {

// For each screen size a fresh device boots and a program opens the dialog, which Fill loads with
// fixed contents. The screen is compared with its picture, a tap opens the drop-down list, and the
// screen is compared again with the picture whose name ends in "-open". Two Escapes then end the
// program before the next size starts.
constexpr WORD kColour = 10, kFruit = 11, kCount = 12, kSpin = 13;

// The order of the items matters: UDS_AUTOBUDDY makes the up-down pair with the control just
// before it, so the edit must come directly ahead of it. The height given for the drop-down list
// includes its open list, not only the closed face.
const TemplateBuilder& Chooser() {
    static TemplateBuilder built = [] {
        TemplateBuilder b(WS_POPUP | WS_CAPTION | DS_CENTER, 0, 0, 140, 124, L"Choose", 8, L"MS Shell Dlg");
        b.Item(WS_VISIBLE | SS_LEFT, 4, 6, 30, 8, 0xFFFF, 0x0082, L"Colour:")
            .Item(WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS, 36, 4, 100, 64, kColour, 0x0085, L"")
            .Item(WS_VISIBLE | SS_LEFT, 4, 22, 60, 8, 0xFFFF, 0x0082, L"Fruit:")
            .Item(WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 4, 32, 132, 50, kFruit, 0x0083, L"")
            .Item(WS_VISIBLE | SS_LEFT, 4, 90, 30, 8, 0xFFFF, 0x0082, L"Count:")
            .Item(WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 36, 88, 44, 12, kCount, 0x0081, L"")
            .Item(WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 0, 0, 11, 12, kSpin,
                  L"msctls_updown32", L"")
            .Item(WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 26, 106, 42, 14, IDOK, 0x0080, L"OK")
            .Item(WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 72, 106, 42, 14, IDCANCEL, 0x0080, L"Cancel");
        return b;
    }();
    return built;
}

bool Fill(HWND dialog, UINT message, WPARAM, LPARAM, BOOL* answer) {
    if (message != WM_INITDIALOG) return false;
    for (const wchar_t* colour : {L"Red", L"Orange", L"Yellow", L"Green", L"Blue", L"Indigo", L"Violet"})
        SendDlgItemMessageW(dialog, kColour, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(colour));
    // Counted from zero, so this selects "Green"; the list box below gets "Cherry" the same way.
    SendDlgItemMessageW(dialog, kColour, CB_SETCURSEL, 3, 0);
    for (const wchar_t* fruit : {L"Apple", L"Banana", L"Cherry", L"Date", L"Elderberry", L"Fig", L"Grape", L"Honeydew",
                                 L"Kiwi", L"Lemon"})
        SendDlgItemMessageW(dialog, kFruit, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fruit));
    SendDlgItemMessageW(dialog, kFruit, LB_SETCURSEL, 2, 0);
    SendDlgItemMessageW(dialog, kSpin, UDM_SETRANGE32, 0, 99);
    // UDS_SETBUDDYINT makes the up-down write its position into the edit, so this is what puts 12
    // there; no text is set on the edit itself.
    SendDlgItemMessageW(dialog, kSpin, UDM_SETPOS32, 0, 12);
    // The focus is drawn, so it has to be the same in every run. Answering FALSE keeps the dialog
    // from moving it to the first control.
    SetFocus(GetDlgItem(dialog, kFruit));
    *answer = FALSE;
    return true;
}

TEST(ListControlsPictureTest, AComboBoxAListBoxAndAnUpDownClosedAndWithTheListOpenOnTheSmallAndTheLargeScreen) {
    struct Case {
        const char* profile;
        const char* picture;
    } cases[] = {
        {"ppc-phone-wm5.profile", "list-controls-240x320"},
        {"ppc-vga.profile", "list-controls-480x640"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        sim::Device device;
        // A failed boot leaves the whole test, so the remaining screen size is not tried either.
        if (!BootForPictures(device, c.profile)) return;
        // Set anew for each size, because the end of the loop replaces the log together with its
        // handler.
        Heard().handle = &Fill;
        DWORD process = StartDialogProgram(device, [](HINSTANCE instance) {
            DialogBoxIndirectParamW(instance, Chooser().Get(), nullptr, &RecordingDialogProc, 0);
        });
        device.RunFor(100);
        EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(device), c.picture));
        HWND combo = nullptr;
        // There is no dialog fixture here to hold the window, so it is looked up by class and
        // title inside the program.
        device.Call([&] { combo = GetDlgItem(FindWindowW(L"Dialog", L"Choose"), kColour); });
        RECT face{};
        device.Call([&] { GetWindowRect(combo, &face); });
        // Halfway across and down the closed face, worked out from the window so that it fits both
        // screen sizes.
        device.Tap((face.left + face.right) / 2, (face.top + face.bottom) / 2);
        device.RunFor(100);
        EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(device), std::string(c.picture) + "-open"));
        device.TypeKey(VK_ESCAPE);  // the list closes
        device.TypeKey(VK_ESCAPE);  // the dialog ends
        device.RunFor(100);
        ExpectProgramEnded(device, process);
        // The log outlives the device. Clearing it keeps this run's messages and handler from
        // reaching the next run or another test.
        Heard() = DialogLog{};
    }
}

}  // namespace
