/*
 * Finds a button's registry key from its code, reads the name, marker and icon there, and deletes
 * the key. Reading and deleting both get the path from ShellButtonKeyName, so they address the
 * same key. No handle or other state outlives a call.
 */
#include "config/ShellButtons.h"

#include "config/RegistryText.h"
#include "config/WideText.h"

bool IsAppButtonCode(WORD code) { return code >= APP_BUTTON_FIRST && code <= APP_BUTTON_LAST; }

void ShellButtonKeyName(WORD code, WCHAR* name) { wsprintfW(name, L"%s%4X", SHELL_KEYS_KEY, code); }

// "shell.dll, -206" gives the file "shell.dll" and the number 206: the minus sign is skipped with
// the blanks and commas. Without a comma the whole text is the file and the number is 0.
void SplitIconText(const WCHAR* text, WCHAR* iconFile, WORD* iconNumber) {
    int comma = 0;
    while (text[comma] != 0 && text[comma] != L',') ++comma;
    CopyCount(iconFile, text, comma, SHELL_TEXT_CHARS);
    if (comma >= SHELL_TEXT_CHARS) DropCutHalf(iconFile);
    const WCHAR* rest = text + comma;
    while (*rest == L' ' || *rest == L',' || *rest == L'-') ++rest;
    DWORD number = 0;
    if (rest[0] == L'0' && (rest[1] == L'x' || rest[1] == L'X')) {
        // Stops at the first character that is no hexadecimal digit; "0x1F" gives 1 * 16 + 15 =
        // 31.
        for (rest += 2;; ++rest) {
            WCHAR c = LowerAscii(*rest);
            if (c >= L'0' && c <= L'9') number = number * 16 + (c - L'0');
            else if (c >= L'a' && c <= L'f') number = number * 16 + (c - L'a' + 10);
            else break;
        }
    } else {
        for (; *rest >= L'0' && *rest <= L'9'; ++rest) number = number * 10 + (*rest - L'0');
    }
    *iconNumber = static_cast<WORD>(number);
}

ShellButtonState ReadShellButton(WORD code, WCHAR* name, DWORD* marker, WCHAR* iconFile, WORD* iconNumber) {
    WCHAR keyName[SHELL_KEY_NAME_CHARS];
    ShellButtonKeyName(code, keyName);
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS) return SHELL_BUTTON_NONE;
    DWORD flags = 0;
    DWORD size = sizeof flags;
    DWORD type = REG_NONE;
    // The marker's presence is what counts, whatever it holds.
    bool own = RegQueryValueExW(key, L"MorvikFlags", NULL, &type, NULL, &size) == ERROR_SUCCESS;
    if (marker != NULL) {
        *marker = 0;
        // The presence query has overwritten size. A value other than a four-byte REG_DWORD leaves
        // the marker 0, yet the button still counts as SHELL_BUTTON_OWN.
        size = sizeof flags;
        if (own && RegQueryValueExW(key, L"MorvikFlags", NULL, &type, reinterpret_cast<BYTE*>(&flags), &size) ==
                       ERROR_SUCCESS &&
            type == REG_DWORD && size == sizeof flags)
            *marker = flags;
    }
    // Code 0x40C5 without a name becomes "App Button 5".
    if (name != NULL && !ReadRegistryText(key, L"Name", name, SHELL_TEXT_CHARS))
        wsprintfW(name, L"App Button %d", static_cast<int>(code) - APP_BUTTON_BASE);
    if (iconFile != NULL && iconNumber != NULL) {
        WCHAR icon[SHELL_TEXT_CHARS];
        if (ReadRegistryText(key, L"Icon", icon, SHELL_TEXT_CHARS)) SplitIconText(icon, iconFile, iconNumber);
        else iconFile[0] = 0;
    }
    RegCloseKey(key);
    return own ? SHELL_BUTTON_OWN : SHELL_BUTTON_SYSTEM;
}

void DeleteShellButton(WORD code) {
    // Only the code's range is checked, not the marker: a caller that must spare the device's own
    // registrations has to ask ReadShellButton first.
    if (!IsAppButtonCode(code)) return;
    WCHAR keyName[SHELL_KEY_NAME_CHARS];
    ShellButtonKeyName(code, keyName);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, keyName);
}
