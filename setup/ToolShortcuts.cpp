#include "setup/ToolShortcuts.h"
#include "config/WideText.h"
#include "setup/FolderPath.h"

struct ToolShortcut {
    const WCHAR* fileName;
    // The built-in action the service runs when started with it, as the four
    // hexadecimal digits of its command line.
    const WCHAR* action;
};

static const ToolShortcut kToolShortcuts[] = {
    {L"Morvik Task Manager.lnk", L"0007"},
    {L"Morvik Actions.lnk", L"001B"},
    {L"Morvik Memory.lnk", L"0012"},
};
static const int kToolShortcutCount = sizeof(kToolShortcuts) / sizeof(kToolShortcuts[0]);

// The target: the service's path in quotes, a blank and the action's digits.
static bool ShortcutTarget(WCHAR* target, LPCWSTR installFolder, const WCHAR* action) {
    WCHAR program[MAX_PATH];
    if (!FolderFilePath(program, installFolder, L"Morvik.exe")) return false;
    if (TextLength(program) + 2 + 1 + TextLength(action) >= MAX_PATH) return false;
    target[0] = L'"';
    target[1] = 0;
    AppendBounded(target, MAX_PATH, program);
    AppendBounded(target, MAX_PATH, L"\" ");
    AppendBounded(target, MAX_PATH, action);
    return true;
}

void CreateToolShortcuts(LPCWSTR installFolder) {
    for (int i = 0; i < kToolShortcutCount; ++i) {
        WCHAR shortcut[MAX_PATH], target[MAX_PATH];
        if (!FolderFilePath(shortcut, installFolder, kToolShortcuts[i].fileName) ||
            !ShortcutTarget(target, installFolder, kToolShortcuts[i].action))
            continue;
        SHCreateShortcut(shortcut, target);
    }
}

void DeleteToolShortcuts(LPCWSTR installFolder) {
    for (int i = 0; i < kToolShortcutCount; ++i) {
        WCHAR shortcut[MAX_PATH];
        if (FolderFilePath(shortcut, installFolder, kToolShortcuts[i].fileName)) DeleteFileW(shortcut);
    }
}
