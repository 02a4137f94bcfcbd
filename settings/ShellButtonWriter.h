// Writes the settings program's own shell registration of an application
// button (the reading and deleting side is config/ShellButtons.h).
#ifndef MORVIK_SETTINGS_SHELLBUTTONWRITER_H
#define MORVIK_SETTINGS_SHELLBUTTONWRITER_H

#include "MorvikPlatform.h"

enum {
    // The icon text is the installation folder and "MorvikSettings.exe, -10000".
    SHELL_ICON_TEXT_CHARS = MAX_PATH + 32
};

// The icon text of the program's own registrations, into text (SHELL_ICON_TEXT_CHARS).
void OwnShellIconText(WCHAR* text);
// Creates or opens the key of code; a new key gets the shell's creation values
// (default value and "WndCls" empty, "BtnWnd" 0, "Flags" 9). Then writes
// "MorvikFlags", "Icon" and "Name". False when the key could not be opened
// or created, a value could not be written, or a text is longer than the
// registration holds (SHELL_ICON_TEXT_CHARS): then a text too long is not
// written at all, rather than cut to something that names another file.
bool WriteShellButton(WORD code, const WCHAR* name, DWORD marker, const WCHAR* iconText);

#endif
