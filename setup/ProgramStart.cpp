#include "setup/ProgramStart.h"
#include "setup/FolderPath.h"

enum { SETTINGS_WAIT_MS = 900000 };

// Starts a program of the folder without a command line; true when it runs,
// with its process handle in *process (or closed when process is null).
static bool StartProgram(LPCWSTR installFolder, LPCWSTR fileName, HANDLE* process) {
    WCHAR path[MAX_PATH];
    if (!FolderFilePath(path, installFolder, fileName)) return false;
    PROCESS_INFORMATION started;
    if (!CreateProcessW(path, NULL, NULL, NULL, FALSE, 0, NULL, NULL, NULL, &started)) return false;
    CloseHandle(started.hThread);
    if (process != NULL) *process = started.hProcess;
    else CloseHandle(started.hProcess);
    return true;
}

void StartServiceAndSettings(LPCWSTR installFolder) {
    StartProgram(installFolder, L"Morvik.exe", NULL);
    HANDLE settings = NULL;
    if (!StartProgram(installFolder, L"MorvikSettings.exe", &settings)) return;
    WaitForSingleObject(settings, SETTINGS_WAIT_MS);
    CloseHandle(settings);
}
