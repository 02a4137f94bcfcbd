// Keys that the shell or the phone application owns, emulated by posting to their windows.
#ifndef MORVIK_SERVICE_ACTIONS_SHELLKEYS_H
#define MORVIK_SERVICE_ACTIONS_SHELLKEYS_H

#include "MorvikPlatform.h"

// The shell's hot key for the key: press, 100 ms, release. The id differs between the platforms.
void PostShellKey(UINT virtualKey, UINT modifiers, int pocketPcHotKeyId, int smartphoneHotKeyId);
// Win+F6: the shell's hot key on a Pocket PC, key messages to the tray on a Smartphone.
void ShellWinF6();
// The End key, to the phone application on both platforms.
void PhoneEndKey();

#endif
