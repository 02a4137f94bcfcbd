// The device cabinet installer's convention for a setup library: the four
// hooks it looks up by name in the package's setup library and calls around
// an installation and a removal, and the codes they answer. Written from the
// convention's documented interface; the device's SDK declares the same
// names, which the device build takes from there.
#ifndef MORVIK_CABSETUP_H
#define MORVIK_CABSETUP_H

typedef enum {
    codeINSTALL_INIT_CONTINUE = 0,  // go on with the installation
    codeINSTALL_INIT_CANCEL = 1     // stop it before anything is copied
} codeINSTALL_INIT;

typedef enum {
    codeINSTALL_EXIT_DONE = 0,      // the installation stands
    codeINSTALL_EXIT_UNINSTALL = 1  // take it back again
} codeINSTALL_EXIT;

typedef enum {
    codeUNINSTALL_INIT_CONTINUE = 0,  // go on with the removal
    codeUNINSTALL_INIT_CANCEL = 1     // keep the program
} codeUNINSTALL_INIT;

typedef enum {
    codeUNINSTALL_EXIT_DONE = 0
} codeUNINSTALL_EXIT;

extern "C" {
// Before the files are copied. firstCall: the installer's first call for this
// package; previouslyInstalled: the package was installed before;
// installFolder: where it goes (no trailing backslash).
codeINSTALL_INIT Install_Init(HWND parent, BOOL firstCall, BOOL previouslyInstalled, LPCWSTR installFolder);
// After the files, registry values and shortcuts: how many of each failed.
codeINSTALL_EXIT Install_Exit(HWND parent, LPCWSTR installFolder, WORD failedFolders, WORD failedFiles,
                              WORD failedRegistryKeys, WORD failedRegistryValues, WORD failedShortcuts);
// Before the files are removed.
codeUNINSTALL_INIT Uninstall_Init(HWND parent, LPCWSTR installFolder);
// After they are removed.
codeUNINSTALL_EXIT Uninstall_Exit(HWND parent);
}

#endif
