/*
 * Creates or updates the registry key of one application button under HKEY_LOCAL_MACHINE.
 * WriteShellButton checks both texts, opens the key, gives it the shell's values only when it is
 * new, and then writes the program's own three values through SetText and SetNumber.
 */
#include "settings/ShellButtonWriter.h"

#include "config/InstallFolder.h"
#include "config/RegistryText.h"
#include "config/ShellButtons.h"
#include "config/WideText.h"

enum { SHELL_CREATION_FLAGS = 9, SHELL_TEXT_BYTES = SHELL_ICON_TEXT_CHARS * 2 };

static const WCHAR kOwnIconResource[] = L"MorvikSettings.exe, -10000";

void OwnShellIconText(WCHAR* text) {
    WCHAR folder[MAX_PATH];
    CopyWhole(text, GetInstallFolder(folder), SHELL_ICON_TEXT_CHARS);
    AppendWhole(text, SHELL_ICON_TEXT_CHARS, kOwnIconResource);
}

static bool SetText(HKEY key, const WCHAR* valueName, const WCHAR* text) {
    BYTE bytes[SHELL_TEXT_BYTES];
    DWORD size = EncodeRegistryText(text, bytes, sizeof bytes);
    // A size of 0 from the encoder counts as a failure and leaves the value unwritten.
    return size != 0 && RegSetValueExW(key, valueName, 0, REG_SZ, bytes, size) == ERROR_SUCCESS;
}

static bool SetNumber(HKEY key, const WCHAR* valueName, DWORD value) {
    return RegSetValueExW(key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
           ERROR_SUCCESS;
}

bool WriteShellButton(WORD code, const WCHAR* name, DWORD marker, const WCHAR* iconText) {
    // Checked before the key is opened, so a refused text leaves no half-filled key behind. With
    // MAX_PATH 260 the limit is 292, so 291 characters is the longest text.
    if (TextLength(name) >= SHELL_ICON_TEXT_CHARS || TextLength(iconText) >= SHELL_ICON_TEXT_CHARS) return false;
    WCHAR keyName[SHELL_KEY_NAME_CHARS];
    ShellButtonKeyName(code, keyName);
    HKEY key = NULL;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyName, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, &key,
                        &disposition) != ERROR_SUCCESS)
        return false;
    bool written = true;
    // The shell's own values go only into a key this call made: an existing key keeps what it had.
    if (disposition == REG_CREATED_NEW_KEY) {
        // The call stands before the && so that it runs even after an earlier failure.
        written = SetText(key, NULL, L"") && written;
        written = SetText(key, L"WndCls", L"") && written;
        written = SetNumber(key, L"BtnWnd", 0) && written;
        written = SetNumber(key, L"Flags", SHELL_CREATION_FLAGS) && written;
    }
    written = SetNumber(key, L"MorvikFlags", marker) && written;
    written = SetText(key, L"Icon", iconText) && written;
    written = SetText(key, L"Name", name) && written;
    RegCloseKey(key);
    return written;
}
