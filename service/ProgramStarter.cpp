#include "service/ActionExecutor.h"
#include "config/RegistryText.h"
#include "config/WideText.h"

#include "config/ButtonConfig.h"
#include "config/LanguageFile.h"
#include "service/ServiceState.h"

enum {
    SHORTCUT_TARGET_CHARS = 255,
    ALIAS_VALUE_BYTES = 510,
    ALIAS_VALUE_CHARS = ALIAS_VALUE_BYTES / 2,
    START_ERROR_CHARS = 1024,
    STRING_START_FAILED = 552,
    STRING_ERROR_CAPTION = 551
};

static const WCHAR kAliasKey[] = L"SOFTWARE\\Microsoft\\Shell\\Rai\\";
enum { ALIAS_KEY_CHARS = sizeof(kAliasKey) / sizeof(kAliasKey[0]) - 1 };

static bool IsShortcutPath(const WCHAR* path) {
    static const WCHAR kExtension[] = L".lnk";
    int length = TextLength(path);
    if (length < 4) return false;
    for (int i = 0; i < 4; ++i)
        if (LowerAscii(path[length - 4 + i]) != kExtension[i]) return false;
    return true;
}

static bool IsWhiteSpace(WCHAR c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

// An alias target (":name") names a command line registered with the shell.
// A value that is missing, too long or not a string leaves the target as it is.
static void ResolveAlias(WCHAR* target, int capacity) {
    for (int i = 0; target[i] != 0; ++i) {
        if (target[i] < 0x20) {
            target[i] = 0;
            break;
        }
    }
    WCHAR keyName[ALIAS_KEY_CHARS + SHORTCUT_TARGET_CHARS + 1];
    keyName[0] = 0;
    AppendBounded(keyName, sizeof(keyName) / sizeof(keyName[0]), kAliasKey);
    AppendBounded(keyName, sizeof(keyName) / sizeof(keyName[0]), target);
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyName, 0, 0, &key) != ERROR_SUCCESS) return;
    BYTE value[ALIAS_VALUE_BYTES];
    DWORD size = sizeof(value), type = 0;
    LONG result = RegQueryValueExW(key, L"1", NULL, &type, value, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ) return;
    DecodeRegistryText(value, size, target, capacity);
}

// Splits a shortcut's command line in place: the program (quoted or up to the
// first white space) stays at the front; the answer is the rest, or null.
static WCHAR* SplitCommandLine(WCHAR* commandLine, WCHAR** program) {
    WCHAR* end;
    if (commandLine[0] == L'"') {
        *program = commandLine + 1;
        end = *program;
        while (*end != 0 && *end != L'"') ++end;
    } else {
        *program = commandLine;
        end = commandLine;
        while (*end != 0 && !IsWhiteSpace(*end)) ++end;
    }
    WCHAR* rest = end;
    if (*rest != 0) ++rest;  // past the closing quote or the first white space
    *end = 0;
    while (IsWhiteSpace(*rest)) ++rest;
    return *rest != 0 ? rest : NULL;
}

static void ReportStartFailure(const WCHAR* program) {
    WCHAR text[START_ERROR_CHARS];
    text[0] = 0;
    AppendBounded(text, START_ERROR_CHARS, GetString(STRING_START_FAILED));
    AppendBounded(text, START_ERROR_CHARS, program);
    MessageBoxW(Service()->mainWindow, text, GetString(STRING_ERROR_CAPTION), MB_ICONSTOP | MB_TOPMOST);
}

int StartProgram(const WCHAR* path, const WCHAR* args) {
    if (path == NULL) return 0;
    const WCHAR* program = path;
    const WCHAR* arguments = args;
    WCHAR target[SHORTCUT_TARGET_CHARS + 1];
    WCHAR shortcut[MAX_PATH];
    if (IsShortcutPath(path) && TextLength(path) < MAX_PATH) {
        // The shell's call takes a writable path.
        shortcut[0] = 0;
        AppendBounded(shortcut, MAX_PATH, path);
        target[0] = 0;
        if (SHGetShortcutTarget(shortcut, target, SHORTCUT_TARGET_CHARS + 1)) {
            // Whatever the call left, the buffer ends terminated.
            target[SHORTCUT_TARGET_CHARS] = 0;
            if (target[0] == L':') ResolveAlias(target, SHORTCUT_TARGET_CHARS + 1);
            WCHAR* split = NULL;
            WCHAR* own = SplitCommandLine(target, &split);
            program = split;
            if (own != NULL) arguments = own;
        }
    }
    // The command line must be writable; the copy also lifts any length limit.
    WCHAR* commandLine = arguments != NULL ? CopyText(arguments) : NULL;
    PROCESS_INFORMATION started;
    BOOL ok = CreateProcessW(program, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, NULL, &started);
    if (commandLine != NULL) LocalFree(commandLine);
    if (ok) {
        CloseHandle(started.hProcess);
        CloseHandle(started.hThread);
    } else {
        ReportStartFailure(program);
    }
    return 1;
}
