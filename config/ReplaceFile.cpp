#include "config/ReplaceFile.h"

#include "config/InstallFolder.h"

namespace {

bool FileExists(const WCHAR* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// False when written only in part (or not flushed): the side file then holds
// what reached the store.
bool WriteSideFile(HANDLE file, const void* bytes, DWORD length) {
    DWORD written = 0;
    bool whole = WriteFile(file, bytes, length, &written, NULL) && written == length;
    // The old file goes aside only once the new bytes are on the store.
    whole = whole && FlushFileBuffers(file);
    whole = CloseHandle(file) && whole;
    return whole;
}

HANDLE OpenForReading(const WCHAR* path) {
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, NULL);
}

enum ReadOutcome { READ_TAKEN, READ_MISSING, READ_NOT_OPENED, READ_REFUSED };

ReadOutcome ReadOne(const WCHAR* path, BYTE* buffer, DWORD capacity, DWORD* length, ReplacedFileCheck check,
                    void* context) {
    HANDLE file = OpenForReading(path);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND ? READ_MISSING : READ_NOT_OPENED;
    DWORD bytesRead = 0;
    if (!ReadFile(file, buffer, capacity, &bytesRead, NULL)) bytesRead = 0;
    CloseHandle(file);
    *length = bytesRead;
    if (check != NULL && !check(buffer, bytesRead, context)) return READ_REFUSED;
    return READ_TAKEN;
}

}  // namespace

ReplaceResult ReplaceWholeFile(const ReplacedFile* replaced, const void* bytes, DWORD length) {
    WCHAR path[MAX_PATH], side[MAX_PATH], aside[MAX_PATH];
    InstallFilePath(path, replaced->name);
    InstallFilePath(side, replaced->sideName);
    InstallFilePath(aside, replaced->asideName);
    DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return REPLACE_NOT_CREATED;
    HANDLE file = CreateFileW(side, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return REPLACE_NOT_CREATED;
    bool whole = WriteSideFile(file, bytes, length);
    if (whole && FileExists(path)) {
        // An old file left aside by a replace that was cut short is stale
        // while the file exists; without the file it is the one a reader
        // takes, and it stays until the new file is in place.
        whole = !FileExists(aside) || DeleteFileW(aside);
        whole = whole && MoveFileW(path, aside);
    }
    if (whole && MoveFileW(side, path)) {
        DeleteFileW(aside);
        return REPLACE_WRITTEN;
    }
    if (!FileExists(path)) MoveFileW(aside, path);
    DeleteFileW(side);
    return REPLACE_NOT_WRITTEN;
}

bool ReadReplacedFile(const ReplacedFile* replaced, BYTE* buffer, DWORD capacity, DWORD* length, WCHAR* path,
                      ReplacedFileCheck check, void* context) {
    *length = 0;
    ReadOutcome outcome = ReadOne(InstallFilePath(path, replaced->name), buffer, capacity, length, check, context);
    if (outcome == READ_TAKEN) return true;
    // Only a replace cut short between moving the old file aside and putting
    // the new one in its place leaves no file but the old one aside; a file
    // that its reader refuses may have been left by a writer that was not
    // this careful, and the old one aside is still better than nothing.
    if (outcome == READ_NOT_OPENED) return false;
    *length = 0;
    return ReadOne(InstallFilePath(path, replaced->asideName), buffer, capacity, length, check, context) == READ_TAKEN;
}
