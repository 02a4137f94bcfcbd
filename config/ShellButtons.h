// The shell's registrations of the application buttons: one key per button
// under HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shell\Keys\, named after its key
// code ("40C5"), with the button's name and icon. The settings program writes
// registrations of its own, marked by the value "MorvikFlags"; it and the
// setup library read them and delete the program's own again.
#ifndef MORVIK_CONFIG_SHELLBUTTONS_H
#define MORVIK_CONFIG_SHELLBUTTONS_H

#include "MorvikPlatform.h"

enum {
    // The Windows-key modifier with the virtual keys 0xC1 to 0xCF of the fifteen application buttons.
    APP_BUTTON_BASE = 0x40C0,
    APP_BUTTON_FIRST = 0x40C1,
    APP_BUTTON_LAST = 0x40CF,
    SHELL_TEXT_CHARS = 256,  // 255 characters and the terminator
    SHELL_KEY_NAME_CHARS = 48
};

enum ShellButtonState {
    SHELL_BUTTON_NONE = 0,    // no registration
    SHELL_BUTTON_SYSTEM = 1,  // the device's own
    SHELL_BUTTON_OWN = 2      // written by the settings program
};

#define SHELL_KEYS_KEY L"SOFTWARE\\Microsoft\\Shell\\Keys\\"

// True for a code of one of the fifteen application buttons.
bool IsAppButtonCode(WORD code);
// The registration's key path, SHELL_KEYS_KEY and the code in upper-case
// hexadecimal (at least four digits), into name (SHELL_KEY_NAME_CHARS).
void ShellButtonKeyName(WORD code, WCHAR* name);
// The registration of code. Every out is optional; none is written when the
// key does not exist. name (SHELL_TEXT_CHARS): "Name", or "App Button N"
// when it is missing. marker: "MorvikFlags", 0 when missing. iconFile
// (SHELL_TEXT_CHARS) and iconNumber, only when both are given: the text of
// "Icon" before its first comma and the number after it; without "Icon" the
// file is empty and the number left as it is.
ShellButtonState ReadShellButton(WORD code, WCHAR* name, DWORD* marker, WCHAR* iconFile, WORD* iconNumber);
// Deletes the registration of an application button's code; any other code is left alone.
void DeleteShellButton(WORD code);
// Splits an icon text "file, -number" as ReadShellButton does (iconFile: SHELL_TEXT_CHARS).
void SplitIconText(const WCHAR* text, WCHAR* iconFile, WORD* iconNumber);

#endif
