/*
 * Words the selected row's description in a process-wide buffer and sets it as the control's text;
 * with no selection, index -1 makes DescribeButton leave the buffer empty.
 */
#include "settings/DescriptionField.h"

#include "resources/SettingsResourceIds.h"
#include "settings/ButtonDescription.h"
#include "settings/ButtonListView.h"
#include "settings/SettingsProgram.h"

struct DescriptionFieldState {
    WCHAR text[DESCRIPTION_CHARS];
};
PROCESS_LOCAL(DescriptionFieldState, g_description);

void RefreshDescription() {
    HWND dialog = SettingsProgram()->mainDialog;
    if (dialog == NULL) return;
    WCHAR* text = g_description->text;
    DescribeButton(SelectedButtonEntry(), text);
    SetDlgItemTextW(dialog, IDC_DESCRIPTION, text);
}
