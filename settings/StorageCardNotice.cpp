/*
 * Looks up the attributes of the first folder in the installation path to tell whether it is a
 * mounted card, and shows a message if it is.
 */
#include "settings/StorageCardNotice.h"

#include "config/InstallFolder.h"
#include "config/LanguageFile.h"

enum { STRING_ON_STORAGE_CARD = 50 };

static const DWORD kMountedCard = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;

bool InstalledOnStorageCard() {
    WCHAR folder[MAX_PATH];
    GetInstallFolder(folder);
    // "\Storage Card\Morvik\" becomes "\Storage Card": a card is a folder of the root.
    for (int i = 1; folder[i] != 0; ++i) {
        if (folder[i] != L'\\') continue;
        folder[i] = 0;
        break;
    }
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(folder, &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    // Comparing with the whole mask demands both bits; a folder with only the directory bit does
    // not pass.
    return (found.dwFileAttributes & kMountedCard) == kMountedCard;
}

void ShowStorageCardNotice(HWND owner) {
    if (InstalledOnStorageCard())
        MessageBoxW(owner, GetString(STRING_ON_STORAGE_CARD), L"", MB_ICONINFORMATION | MB_TOPMOST);
}
