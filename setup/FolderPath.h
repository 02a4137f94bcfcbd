// Paths inside the installation folder that the installer hands the hooks.
#ifndef MORVIK_SETUP_FOLDERPATH_H
#define MORVIK_SETUP_FOLDERPATH_H

#include "MorvikPlatform.h"

// The folder, a backslash and name into path (MAX_PATH characters). A
// trailing backslash of the folder is not doubled. False, with path empty,
// when there is no folder or the whole path does not fit: a cut path would
// name another file.
bool FolderFilePath(WCHAR* path, LPCWSTR folder, LPCWSTR name);

#endif
