// The main dialog's list of buttons: a list view that holds no items of its
// own but asks for each row's name and icon (owner data), from the button list.
#ifndef MORVIK_SETTINGS_BUTTONLISTVIEW_H
#define MORVIK_SETTINGS_BUTTONLISTVIEW_H

#include "MorvikPlatform.h"

// Makes the list in the dialog with one row per button and the first selected.
HWND CreateButtonListView(HWND dialog);
// The row count again, after the button list grew.
void ShowButtonCount();
// The selected row, or -1.
int SelectedButtonEntry();
// Makes the row visible, selected and focused.
void SelectButtonEntry(int index);
// The name and the icon of the row the list asks for.
void SupplyButtonRow(NMLVDISPINFOW* info);
bool ButtonListHasFocus();

#endif
