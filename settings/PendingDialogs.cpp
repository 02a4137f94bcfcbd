/*
 * Shows one fixed notice, modal to the owner it is given.
 */
#include "settings/PendingDialogs.h"

#include "config/LanguageFile.h"

enum { STRING_NOT_AVAILABLE_YET = 344 };

void ShowPendingDialogNotice(HWND owner) {
    MessageBoxW(owner, GetString(STRING_NOT_AVAILABLE_YET), L"", MB_ICONINFORMATION | MB_TOPMOST);
}
