// The warning when the Windows key is taken over while buttons that send it
// as their modifier are left to the system: they may stop working.
#ifndef MORVIK_SETTINGS_WINKEYCONFLICT_H
#define MORVIK_SETTINGS_WINKEYCONFLICT_H

enum { WIN_KEY_ENTRY_CODE = 0x405B };

void CheckWinKeyConflict();

#endif
