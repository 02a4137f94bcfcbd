/*
 * Measures folder and name before copying anything, so a refused path stays empty.
 */
#include "setup/FolderPath.h"
#include "config/WideText.h"

bool FolderFilePath(WCHAR* path, LPCWSTR folder, LPCWSTR name) {
    path[0] = 0;
    if (folder == NULL || folder[0] == 0) return false;
    int folderLength = TextLength(folder);
    if (folder[folderLength - 1] == L'\\') --folderLength;
    int nameLength = TextLength(name);
    // Leaves room for the backslash and the terminator: 258 characters together with MAX_PATH 260.
    if (folderLength + 1 + nameLength >= MAX_PATH) return false;
    CopyCount(path, folder, folderLength, MAX_PATH);
    path[folderLength] = L'\\';
    CopyBounded(path + folderLength + 1, name, MAX_PATH - folderLength - 1);
    return true;
}
