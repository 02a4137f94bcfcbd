/*
 * Creates the main dialog, routes its messages and takes it down again. WM_INITDIALOG builds the
 * menus and the list inside CreateDialogParamW, so the handles in the shared program state are set
 * before CreateMainDialog returns. Afterwards sizes go to the layout, list notifications to the
 * row supplier or the description, and clicks and menu choices to MainCommand.
 */
#include "settings/MainDialog.h"

#include "resources/SettingsResourceIds.h"
#include "settings/ButtonListView.h"
#include "settings/DescriptionField.h"
#include "settings/MainCommands.h"
#include "settings/MainLayout.h"
#include "settings/OptionMenus.h"
#include "settings/SettingsProgram.h"
#include "settings/SoftKeyMenus.h"

// The list must exist before ApplyMainLayout, which finds it by its id, and before the focus can
// move to it. With TRUE as its last argument, WM_NEXTDLGCTL takes a window handle and not a
// direction.
static void InitialiseMainDialog(HWND dialog) {
    SettingsProgramState* program = SettingsProgram();
    program->mainDialog = dialog;
    CreateSoftKeyMenus(dialog);
    ApplyOptionMarks();
    UpdateAddButtonItem();
    SHINITDLGINFO init;
    init.dwMask = SHIDIM_FLAGS;
    init.hDlg = dialog;
    init.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
    SHInitDialog(&init);
    HWND list = CreateButtonListView(dialog);
    ApplyMainLayout(dialog);
    if (list != NULL) SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(list), TRUE);
    RefreshDescription();
    ApplyOptionMarks();
    SetForegroundWindow(dialog);
}

static void ListNotification(const NMHDR* header) {
    switch (header->code) {
        // The list asks for a row's contents here and reads the answer from the same structure,
        // hence the cast that makes the header writable.
        case LVN_GETDISPINFOW:
            SupplyButtonRow(reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(header)));
            break;
        case LVN_ITEMCHANGED:
        case LVN_ITEMACTIVATE:
            RefreshDescription();
            break;
        case GN_CONTEXTMENU:
            OpenButtonSetup();
            break;
        default:
            break;
    }
}

static BOOL CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            InitialiseMainDialog(dialog);
            // The focus is the list's, given above.
            return FALSE;
        case WM_SIZE:
            ApplyMainLayout(dialog);
            return TRUE;
        case WM_SETTINGCHANGE:
            // The shell sized the dialog: after the input panel or a turn of the screen it sizes it again.
            SHHandleWMSettingChange(dialog, wParam, lParam, NULL);
            return TRUE;
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header != NULL && header->idFrom == IDC_BUTTON_LIST) ListNotification(header);
            return TRUE;
        }
        case WM_COMMAND:
            // BN_CLICKED is 0, and a menu choice also carries 0 in the high word, so this one test
            // lets both buttons and menu items through.
            if (HIWORD(wParam) == BN_CLICKED) MainCommand(LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

HWND CreateMainDialog() {
    SettingsProgramState* program = SettingsProgram();
    HWND dialog = CreateDialogParamW(program->instance, MAKEINTRESOURCEW(IDD_SETTINGS_MAIN), NULL, MainDialogProc, 0);
    if (dialog == NULL) return NULL;
    ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

// Clearing the handles lets later code find null instead of a dead window or menu;
// UpdateVolumeMenu, for one, tests rightMenu. A second call destroys nothing.
void DestroyMainDialog() {
    SettingsProgramState* program = SettingsProgram();
    if (program->mainDialog != NULL) DestroyWindow(program->mainDialog);
    // The bar, its menu with the option sub-menus, and the list went with the dialog.
    program->mainDialog = NULL;
    program->buttonList = NULL;
    program->menuBar = NULL;
    program->leftMenu = NULL;
    program->rightMenu = NULL;
}
