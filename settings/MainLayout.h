// Where the main dialog's two controls lie in its client area: the list in
// the upper half, the description button below it, both inset by 7 pixels.
#ifndef MORVIK_SETTINGS_MAINLAYOUT_H
#define MORVIK_SETTINGS_MAINLAYOUT_H

#include "MorvikPlatform.h"

struct MainLayout {
    RECT list;         // left, top, right, bottom
    RECT description;
    int columnWidthPx;  // the list's one column: its width less the scroll bar's and 4
};

MainLayout LayOutMain(int clientWidthPx, int clientHeightPx, int scrollBarWidthPx);

// Moves the dialog's list and description button to their places.
void ApplyMainLayout(HWND dialog);

#endif
