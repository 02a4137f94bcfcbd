// The settings program's own state beside its working lists: what start-up
// takes once, the main dialog and its parts, and the two flags that the
// message loop and the save consult.
#ifndef MORVIK_SETTINGS_SETTINGSPROGRAM_H
#define MORVIK_SETTINGS_SETTINGSPROGRAM_H

#include "config/HotKeyRelease.h"

struct SettingsProgramState {
    HINSTANCE instance;
    bool isSmartphone;
    // While set, the message loop applies its own key rules; the modal
    // dialogs clear it while they run.
    bool keyRules;
    // The save offers a restart: a button was given back to the system, or
    // the key reader took the device's keys.
    bool restartAdvised;
    // For the key reader; the library stays loaded until the program ends.
    HMODULE coredll;
    HotKeyReleaseFunc releaseHotKey;
    HWND mainDialog;
    HWND buttonList;
    HWND menuBar;
    HMENU leftMenu;
    HMENU rightMenu;
};

SettingsProgramState* SettingsProgram();

#endif
