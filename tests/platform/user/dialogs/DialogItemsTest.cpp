// A dialog's controls by their ids: texts, numbers, check marks and any
// message, and the dialog units a dialog's font gives on a 96-dpi and a
// 192-dpi screen.
#include "DialogTestProgram.h"
#include "sim/Journal.h"

namespace {

// Checks the functions that reach a dialog's controls by id, and the size of dialog units for
// different fonts and screens. The item tests pass their checks to WithItemsDialog, which makes
// the dialog, runs them and destroys it within one device call. The units test boots a device of
// its own for each profile, because the screen's density is what varies.
constexpr WORD kNumber = 10, kCheck = 11, kFirst = 20, kSecond = 21, kThird = 22;

// A dialog of each kind of item, made and destroyed within the test's call.
void WithItemsDialog(sim::Device& device, const std::function<void(HWND)>& use) {
    TemplateBuilder built(WS_POPUP | WS_CAPTION, 0, 0, 120, 80, L"Items", 8, L"MS Shell Dlg");
    built.Item(WS_VISIBLE | WS_BORDER, 4, 4, 60, 12, kNumber, 0x0081, L"")
        .Item(WS_VISIBLE | BS_AUTOCHECKBOX, 4, 20, 60, 10, kCheck, 0x0080, L"Check")
        .Item(WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, 4, 32, 60, 10, kFirst, 0x0080, L"First")
        .Item(WS_VISIBLE | BS_AUTORADIOBUTTON, 4, 44, 60, 10, kSecond, 0x0080, L"Second")
        .Item(WS_VISIBLE | BS_AUTORADIOBUTTON, 4, 56, 60, 10, kThird, 0x0080, L"Third");
    // The handle is good only inside use, as the dialog is gone when the call returns. A failed
    // ASSERT in use leaves just that callback, so DestroyWindow still runs.
    device.Call([&] {
        HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), built.Get(), nullptr, &RecordingDialogProc, 0);
        ASSERT_NE(dialog, nullptr);
        use(dialog);
        DestroyWindow(dialog);
    });
}

TEST_F(DialogFixture, GetDlgItemIntReadsDecimalNumbersWithBlanksAndASignOnlyWhenSigned) {
    // A failed reading gives 0 and FALSE together. The long numbers stand at the edges of 32 bits:
    // 4294967295 is the largest unsigned value and one more fails; signed, 2147483648 is one too
    // many while -2147483648 still fits, as 0x80000000.
    struct Case {
        const wchar_t* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    } cases[] = {
        {L"42", FALSE, 42, TRUE},
        {L"  -7 ", TRUE, static_cast<UINT>(-7), TRUE},
        {L"+5", TRUE, 5, TRUE},
        {L"-7", FALSE, 0, FALSE},
        {L"12a", TRUE, 0, FALSE},
        {L"", FALSE, 0, FALSE},
        {L"4294967295", FALSE, 4294967295u, TRUE},
        {L"4294967296", FALSE, 0, FALSE},
        {L"2147483648", TRUE, 0, FALSE},
        {L"-2147483648", TRUE, 0x80000000u, TRUE},
    };
    WithItemsDialog(device, [&](HWND dialog) {
        for (const Case& c : cases) {
            SCOPED_TRACE(sim::Narrow(c.text));
            SetDlgItemTextW(dialog, kNumber, c.text);
            // Neither TRUE nor FALSE, so a flag that was never written would fail the comparison.
            BOOL translated = 7;
            EXPECT_EQ(GetDlgItemInt(dialog, kNumber, &translated, c.isSigned), c.value);
            EXPECT_EQ(translated, c.translated);
        }
        WCHAR text[16];
        // The last argument alone decides how the bits are read: as signed they print "-5", while
        // the next value has its top bit set and prints as a large positive number.
        SetDlgItemInt(dialog, kNumber, static_cast<UINT>(-5), TRUE);
        GetDlgItemTextW(dialog, kNumber, text, 16);
        EXPECT_EQ(std::wstring(text), L"-5");
        SetDlgItemInt(dialog, kNumber, 4294967295u, FALSE);
        GetDlgItemTextW(dialog, kNumber, text, 16);
        EXPECT_EQ(std::wstring(text), L"4294967295");
    });
}

TEST_F(DialogFixture, TheItemsOfADialogAreReachedByIdForChecksTextsAndMessages) {
    WithItemsDialog(device, [&](HWND dialog) {
        HWND check = GetDlgItem(dialog, kCheck);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(GetDlgCtrlID(check), kCheck);
        EXPECT_EQ(GetDlgItem(dialog, 99), nullptr);
        // Read right after the failed lookup, before another call can replace the error.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));
        // Starts non-empty, so that the check below proves the buffer was written.
        WCHAR text[8] = L"x";
        EXPECT_EQ(GetDlgItemTextW(dialog, 99, text, 8), 0u);
        EXPECT_EQ(text[0], 0) << "no item: an empty text";

        EXPECT_TRUE(CheckDlgButton(dialog, kCheck, BST_CHECKED));
        EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(SendDlgItemMessageW(dialog, kCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
        CheckDlgButton(dialog, kCheck, BST_INDETERMINATE);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), static_cast<UINT>(BST_CHECKED)) << "two states only";

        // The arguments are the first and last id of the range and then the one to check; the
        // others in the range are cleared, as the second call shows for kSecond.
        EXPECT_TRUE(CheckRadioButton(dialog, kFirst, kThird, kSecond));
        EXPECT_EQ(IsDlgButtonChecked(dialog, kFirst), 0u);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kSecond), static_cast<UINT>(BST_CHECKED));
        CheckRadioButton(dialog, kFirst, kThird, kThird);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kSecond), 0u);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kThird), static_cast<UINT>(BST_CHECKED));
        // The template gives WS_TABSTOP to none of the radio buttons, so the bit comes from the
        // checking and has moved on from kSecond.
        EXPECT_NE(GetWindowLongW(GetDlgItem(dialog, kThird), GWL_STYLE) & WS_TABSTOP, 0) << "the checked one is the tab stop";
        EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, kSecond), GWL_STYLE) & WS_TABSTOP, 0);
    });
    // Looked at only after the dialog is destroyed, when nothing of it should be left.
    EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text();
    EXPECT_EQ(device.Unmodelled(), 0);
}

// Dialog units follow the dialog's font at the screen's dots per inch.
struct UnitsCase {
    const char* profile;
    int pointSize;  // 0: no font in the template, the system font's units
    LONG width, height;  // the pixels of 4 by 8 dialog units
};

class DialogUnitsTest : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(DialogUnitsTest, FourByEightDialogUnitsAreTheFontsAverageWidthAndHeight) {
    const UnitsCase& c = GetParam();
    sim::Device device;
    std::string error;
    ASSERT_TRUE(device.Boot(sim::Device::ProfilesFolder() + "/" + c.profile, TestDeviceFolder("units"), true, &error)) << error;
    TemplateBuilder built(WS_POPUP, 0, 0, 40, 16, L"Units", c.pointSize, L"MS Shell Dlg");
    device.Call([&] {
        HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), built.Get(), nullptr, &RecordingDialogProc, 0);
        // A horizontal unit is a quarter of the average width and a vertical one an eighth of the
        // height, so 4 by 8 units map to exactly one average character: 6 by 13 pixels in the
        // first case.
        RECT units{0, 0, 4, 8};
        EXPECT_TRUE(MapDialogRect(dialog, &units));
        EXPECT_EQ(units.right, c.width);
        EXPECT_EQ(units.bottom, c.height);
        // GetDialogBaseUnits knows only the system font, so it can be compared only when the
        // template names no font.
        if (c.pointSize == 0) EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(c.width, c.height));
        RECT client;
        GetClientRect(dialog, &client);
        // 40 units are ten times 4, so the width is 10 * 6 = 60 pixels in the first case.
        EXPECT_EQ(client.right, 10 * c.width) << "the template's size is its client area";
        DestroyWindow(dialog);
    });
    EXPECT_TRUE(device.Leaks().empty());
}

// The large screen's heights are not exact doubles (13 and 25, 14 and 29), so these numbers can't
// be worked out by scaling the small screen's.
INSTANTIATE_TEST_SUITE_P(Screens, DialogUnitsTest,
                         ::testing::Values(UnitsCase{"ppc-phone-wm5.profile", 8, 6, 13},
                                           UnitsCase{"ppc-vga.profile", 8, 12, 25},
                                           UnitsCase{"ppc-phone-wm5.profile", 0, 7, 14},
                                           UnitsCase{"ppc-vga.profile", 0, 14, 29}));

}  // namespace
