/*
 * Runs a modal dialog, built from an in-memory template, as a program of the simulated device. The
 * registration ties the program's entry point to a name and to the resources that hold its menu
 * bar. The entry point hands its instance to the dialog procedure through the init parameter, and
 * the bar is made from it before the dialog is used. After that, buttons and menu items alike
 * arrive as WM_COMMAND in one switch, which writes its outcome into a static line or ends the
 * dialog.
 */
#include "PersonFormProgram.h"

#include <string>

#include "platform/MenuResources.h"
#include "platform/user/dialogs/DialogTestProgram.h"

namespace {

constexpr int kFormLabel = 100;
constexpr int kFormGroup = 107;
constexpr int kFormSmall = 108;
constexpr int kFormLarge = 109;
// Menu commands share the WM_COMMAND switch with the control ids, so no two may be equal. The
// languages must stay a contiguous range, since the radio mark is set over kEnglish to kDeutsch.
constexpr UINT kAbout = 30001, kQuit = 30002, kEnglish = 30010, kDeutsch = 30011, kVolume = 30012, kReset = 30013;

// The predefined class ordinals that a dialog template takes in place of a class name.
const WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082;

// The template is built on the first call and kept in a static, so the returned pointer outlives
// the call.
const DLGTEMPLATE* Form() {
    static TemplateBuilder form = [] {
        TemplateBuilder built(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 140, 124, L"Person",
                              8, L"MS Shell Dlg");
        // The order of items is the tab order, and it lets the label's mnemonic N move the focus
        // to the edit after it. WS_GROUP on Small opens the radio group that Large belongs to.
        built.Item(WS_VISIBLE | SS_LEFT, 4, 6, 30, 8, kFormLabel, kStatic, L"&Name:")
            .Item(WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 36, 4, 100, 12, kFormName, kEdit, L"")
            .Item(WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 4, 22, 60, 14, kFormGreet, kButton, L"&Greet")
            .Item(WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON, 76, 22, 60, 14, kFormOff, kButton, L"Off")
            .Item(WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 4, 40, 132, 8, kFormSaid, kStatic, L"")
            .Item(WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 4, 52, 60, 14, kFormCopyLeft, kButton, L"Copy")
            .Item(WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 76, 52, 60, 14, kFormCopyRight, kButton, L"Copy")
            .Item(WS_VISIBLE | BS_GROUPBOX, 4, 70, 132, 28, kFormGroup, kButton, L"Size")
            .Item(WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 10, 82, 50, 10, kFormSmall, kButton,
                  L"Small")
            .Item(WS_VISIBLE | BS_AUTORADIOBUTTON, 76, 82, 50, 10, kFormLarge, kButton, L"Large")
            .Item(WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 76, 104, 60, 14, IDOK, kButton, L"Done");
        return built;
    }();
    return form.Get();
}

// Fills a pop-up of the bar that holds the resource's placeholder.
HMENU PopUp(HWND bar, int command) {
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, command));
    // The placeholder goes first, so that the items the caller appends start at position 0.
    RemoveMenu(menu, 0, MF_BYPOSITION);
    return menu;
}

void Caption(HWND bar, int command, const wchar_t* text) {
    TBBUTTONINFOW button{};
    button.cbSize = sizeof button;
    button.dwMask = TBIF_TEXT;
    button.pszText = const_cast<LPWSTR>(text);
    SendMessageW(bar, TB_SETBUTTONINFOW, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&button));
}

// Set while the bar is made and used later to move the radio mark; it stays null if the bar can't
// be created.
HMENU g_languages = nullptr;

void MakeBar(HWND dialog, HINSTANCE instance) {
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = dialog;
    info.dwFlags = SHCMBF_HIDESIPBUTTON;
    info.nToolBarId = IDR_BAR;
    info.hInstRes = instance;
    if (!SHCreateMenuBar(&info)) return;
    Caption(info.hwndMB, IDM_BAR_LEFT, L"Menu");
    Caption(info.hwndMB, IDM_BAR_RIGHT, L"Options");
    HMENU left = PopUp(info.hwndMB, IDM_BAR_LEFT);
    AppendMenuW(left, MF_STRING, kAbout, L"&About");
    AppendMenuW(left, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(left, MF_STRING, kQuit, L"Quit");
    HMENU right = PopUp(info.hwndMB, IDM_BAR_RIGHT);
    g_languages = CreatePopupMenu();
    AppendMenuW(g_languages, MF_STRING, kEnglish, L"English");
    AppendMenuW(g_languages, MF_STRING, kDeutsch, L"Deutsch");
    CheckMenuRadioItem(g_languages, kEnglish, kDeutsch, kEnglish, MF_BYCOMMAND);
    // With MF_POPUP the id argument carries the sub-menu's handle, and the parent menu then
    // destroys the sub-menu along with itself.
    AppendMenuW(right, MF_POPUP, reinterpret_cast<UINT_PTR>(g_languages), L"Language");
    AppendMenuW(right, MF_STRING | MF_GRAYED, kVolume, L"Volume");
    AppendMenuW(right, MF_STRING, kReset, L"Reset\tCtrl+R");
}

void Say(HWND dialog, const std::wstring& text) { SetDlgItemTextW(dialog, kFormSaid, text.c_str()); }

BOOL CALLBACK FormProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        MakeBar(dialog, reinterpret_cast<HINSTANCE>(lParam));
        // The task bar's "ok" ends the form as Done does.
        SetWindowLongW(dialog, GWL_EXSTYLE, GetWindowLongW(dialog, GWL_EXSTYLE) | WS_EX_CAPTIONOKBTN);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    // Only the id is looked at, not the notification code, so the edit's own notifications fall
    // through to the default.
    switch (LOWORD(wParam)) {
        case kFormGreet: {
            // Room for 63 characters and the terminator; a longer name is cut. An empty edit gives
            // "Hello, ".
            WCHAR name[64] = {};
            GetDlgItemTextW(dialog, kFormName, name, 64);
            Say(dialog, std::wstring(L"Hello, ") + name);
            return TRUE;
        }
        case kFormCopyLeft:
        case kFormCopyRight:
            // Both buttons show "Copy", so the id is the only thing that tells them apart.
            Say(dialog, LOWORD(wParam) == kFormCopyLeft ? L"Copied left" : L"Copied right");
            return TRUE;
        case kAbout:
            MessageBoxW(dialog, L"A form for the scripted person, who operates it by what the screen shows", L"About",
                        MB_OK);
            return TRUE;
        case kEnglish:
        case kDeutsch:
            CheckMenuRadioItem(g_languages, kEnglish, kDeutsch, LOWORD(wParam), MF_BYCOMMAND);
            Say(dialog, LOWORD(wParam) == kEnglish ? L"Language: English" : L"Language: Deutsch");
            return TRUE;
        case kReset:
            SetDlgItemTextW(dialog, kFormName, L"");
            Say(dialog, L"Reset");
            return TRUE;
        case IDOK:
        case IDCANCEL:
        case kQuit:
            // Quit ends with IDCANCEL (2) instead of its menu id; Done ends with IDOK (1).
            EndDialog(dialog, LOWORD(wParam) == kQuit ? IDCANCEL : LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

// Blocks until EndDialog, whose result becomes the exit code.
int PersonFormProgram(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    return static_cast<int>(
        DialogBoxIndirectParamW(instance, Form(), nullptr, &FormProc, reinterpret_cast<LPARAM>(instance)));
}

}  // namespace

void RegisterPersonForm() {
    sim::Device::RegisterProgram(L"person-form", &PersonFormProgram);
    sim::Device::RegisterProgramResources(L"person-form", MORVIK_TEST_MENUS_RES_PATH);
}
