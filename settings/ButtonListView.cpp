/*
 * Creates the list view and answers its requests for row contents out of the button list. A row
 * number is also the index of the button's entry. The window handle is kept in the shared program
 * state, where the other functions look it up; while it is NULL they do nothing or report no
 * selection and no focus.
 */
#include "settings/ButtonListView.h"

#include <string.h>

#include "resources/SettingsResourceIds.h"
#include "settings/ButtonImages.h"
#include "settings/ButtonList.h"
#include "settings/SettingsProgram.h"

enum { FIRST_COLUMN_PX = 240 };

HWND CreateButtonListView(HWND dialog) {
    SettingsProgramState* program = SettingsProgram();
    // The common controls' classes are the program's to ask for before it makes one.
    INITCOMMONCONTROLSEX controls;
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_LISTVIEW_CLASSES;
    InitCommonControlsEx(&controls);
    // The list shares the image list: the button list owns it and gives it
    // back at exit, after the dialog and its list are gone.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                  LVS_OWNERDATA | LVS_NOCOLUMNHEADER | LVS_SHAREIMAGELISTS;
    HWND list = CreateWindowExW(0, WC_LISTVIEW, L"", style, 0, 0, 0, 0, dialog,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_BUTTON_LIST)), program->instance,
                                NULL);
    // Stored before the calls below, since ShowButtonCount and SelectButtonEntry read the handle
    // from there.
    program->buttonList = list;
    if (list == NULL) return NULL;
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    LVCOLUMNW column;
    memset(&column, 0, sizeof column);
    column.mask = LVCF_FMT | LVCF_WIDTH;
    column.fmt = LVCFMT_LEFT;
    column.cx = FIRST_COLUMN_PX;
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    // ButtonImages must already hold the finished list, so the button list has to be built before
    // this window is made.
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(ButtonImages()));
    // An owner-data list knows its rows only by this count, so it is set before a row is selected.
    ShowButtonCount();
    SelectButtonEntry(0);
    return list;
}

void ShowButtonCount() {
    HWND list = SettingsProgram()->buttonList;
    if (list != NULL) SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(ButtonCount()), 0);
}

int SelectedButtonEntry() {
    HWND list = SettingsProgram()->buttonList;
    if (list == NULL) return -1;
    // Starting at -1 searches from the first row. The list allows a single selection, so the first
    // match is the only one, and the message itself returns -1 when there is none.
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void SelectButtonEntry(int index) {
    HWND list = SettingsProgram()->buttonList;
    if (list == NULL || index < 0 || index >= ButtonCount()) return;
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
    LVITEMW item;
    memset(&item, 0, sizeof item);
    // The mask names the state bits to change and the state gives their new values; both need the
    // same two bits to switch them on.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void SupplyButtonRow(NMLVDISPINFOW* info) {
    int index = info->item.iItem;
    if (index < 0 || index >= ButtonCount()) return;
    ButtonListState* list = ButtonList();
    if (info->item.mask & LVIF_IMAGE) info->item.iImage = list->icons[index];
    // The control gets a pointer into the button list, not a copy, so the names must stay in place
    // while the window uses them.
    if (info->item.mask & LVIF_TEXT) info->item.pszText = list->names[index];
}

bool ButtonListHasFocus() {
    HWND list = SettingsProgram()->buttonList;
    // Without the NULL test, a missing list would seem focused whenever GetFocus returns NULL.
    return list != NULL && GetFocus() == list;
}
