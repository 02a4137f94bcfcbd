/*
 * Splits the client area between the list and the description button. LayOutMain is pure
 * arithmetic on three sizes, and ApplyMainLayout feeds it the real ones and moves the controls, at
 * creation and again on each WM_SIZE.
 */
#include "settings/MainLayout.h"

#include "resources/SettingsResourceIds.h"

enum { MARGIN_PX = 7, GAP_PX = 2, COLUMN_INSET_PX = 4 };

static int NotBelowZero(int value) { return value < 0 ? 0 : value; }

static RECT Box(int left, int top, int width, int height) {
    RECT box = {left, top, left + width, top + height};
    return box;
}

// For a client area of 240 by 268 and a scroll bar of 13, the width is 226 and the list runs from
// 7 to 134. The description runs from 136 to 261, and the column is 226 - 13 - 4 = 209 wide. Sizes
// that would fall below zero in a tiny window become 0.
MainLayout LayOutMain(int clientWidthPx, int clientHeightPx, int scrollBarWidthPx) {
    MainLayout layout;
    int width = NotBelowZero(clientWidthPx - 2 * MARGIN_PX);
    int listHeight = NotBelowZero((clientHeightPx - 2 * MARGIN_PX) / 2);
    layout.list = Box(MARGIN_PX, MARGIN_PX, width, listHeight);
    int descriptionTop = MARGIN_PX + listHeight + GAP_PX;
    int descriptionHeight = NotBelowZero(clientHeightPx - descriptionTop - MARGIN_PX);
    layout.description = Box(MARGIN_PX, descriptionTop, width, descriptionHeight);
    layout.columnWidthPx = NotBelowZero(width - scrollBarWidthPx - COLUMN_INSET_PX);
    return layout;
}

static void Place(HWND control, const RECT& place) {
    if (control != NULL)
        MoveWindow(control, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

void ApplyMainLayout(HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    MainLayout layout = LayOutMain(client.right - client.left, client.bottom - client.top,
                                   GetSystemMetrics(SM_CXVSCROLL));
    HWND list = GetDlgItem(dialog, IDC_BUTTON_LIST);
    Place(list, layout.list);
    if (list != NULL) SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(layout.columnWidthPx, 0));
    Place(GetDlgItem(dialog, IDC_DESCRIPTION), layout.description);
}
