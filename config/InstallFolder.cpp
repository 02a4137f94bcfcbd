/*
 * Finds the folder the program runs from and builds file paths in it. The first success is kept in
 * g_install, so later calls only copy it; a file path is made by appending to that copy.
 */
#include "config/InstallFolder.h"
#include "config/WideText.h"

struct InstallFolderState {
    bool known;
    WCHAR folder[MAX_PATH];
};
PROCESS_LOCAL(InstallFolderState, g_install);

// The program's own path cut after its last backslash; false when the path
// cannot be had.
static bool ComputeInstallFolder(WCHAR* folder) {
    WCHAR path[MAX_PATH];
    DWORD length = GetModuleFileNameW(NULL, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut short, so it counts as a failure, like zero.
    if (length == 0 || length >= MAX_PATH) return false;
    path[length] = 0;
    int lastSlash = -1;
    for (DWORD i = 0; i < length; ++i)
        if (path[i] == L'\\') lastSlash = static_cast<int>(i);
    if (lastSlash < 0) return false;
    path[lastSlash + 1] = 0;
    CopyBounded(folder, path, MAX_PATH);
    return true;
}

WCHAR* GetInstallFolder(WCHAR* folder) {
    InstallFolderState* state = g_install.Get();
    if (!state->known) {
        // Up to eleven tries with a second between them, so a call may block for about ten seconds
        // before it falls back.
        for (int attempt = 0; attempt < 11 && !state->known; ++attempt) {
            if (attempt > 0) Sleep(1000);
            state->known = ComputeInstallFolder(state->folder);
        }
        if (!state->known) {
            // Not kept: the next call tries again.
            CopyBounded(folder, L"\\Program Files\\Morvik\\", MAX_PATH);
            return folder;
        }
    }
    CopyBounded(folder, state->folder, MAX_PATH);
    return folder;
}

WCHAR* InstallFilePath(WCHAR* path, const WCHAR* fileName) {
    GetInstallFolder(path);
    int length = TextLength(path);
    CopyBounded(path + length, fileName, MAX_PATH - length);
    return path;
}
