// The four hooks of the cabinet installer. Every hook returns the code that
// lets the installer go on: each step is attempted and its failure ignored,
// since the installer's own work does not depend on them.
#include "MorvikPlatform.h"
#include "setup/ProgramStart.h"
#include "setup/ServiceStop.h"
#include "setup/ShellButtonCleanup.h"
#include "setup/ToolShortcuts.h"

// What older versions left, which kept the service in \Windows and started
// it at boot from there; the package's own shortcut in the StartUp folder
// has another name.
static const WCHAR kOldStartUpShortcut[] = L"\\Windows\\StartUp\\Morvik.lnk";
static const WCHAR kOldServiceFile[] = L"\\Windows\\Morvik.exe";

extern "C" codeINSTALL_INIT Install_Init(HWND parent, BOOL firstCall, BOOL previouslyInstalled,
                                         LPCWSTR installFolder) {
    StopService();
    DeleteFileW(kOldStartUpShortcut);
    DeleteFileW(kOldServiceFile);
    RemoveTableRegistrations();
    return codeINSTALL_INIT_CONTINUE;
}

extern "C" codeINSTALL_EXIT Install_Exit(HWND parent, LPCWSTR installFolder, WORD failedFolders, WORD failedFiles,
                                         WORD failedRegistryKeys, WORD failedRegistryValues, WORD failedShortcuts) {
    CreateToolShortcuts(installFolder);
    StartServiceAndSettings(installFolder);
    return codeINSTALL_EXIT_DONE;
}

extern "C" codeUNINSTALL_INIT Uninstall_Init(HWND parent, LPCWSTR installFolder) {
    StopService();
    DeleteToolShortcuts(installFolder);
    return codeUNINSTALL_INIT_CONTINUE;
}

extern "C" codeUNINSTALL_EXIT Uninstall_Exit(HWND parent) {
    RemoveTableRegistrations();
    RemoveMarkedRegistrations();
    MessageBoxW(parent,
                L"Morvik was successfully uninstalled.\nPlease soft reset your device to restore normal operation "
                L"of hardware buttons.",
                L"Morvik Uninstall", MB_OK);
    return codeUNINSTALL_EXIT_DONE;
}
