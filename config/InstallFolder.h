// The installation folder: the folder of the running program, where the
// configuration, language and statistics files lie.
#ifndef MORVIK_CONFIG_INSTALLFOLDER_H
#define MORVIK_CONFIG_INSTALLFOLDER_H

#include "MorvikPlatform.h"

// Copies the folder, ending with a backslash, into folder (MAX_PATH
// characters) and returns it.
WCHAR* GetInstallFolder(WCHAR* folder);
// Installation folder followed by a file name, cut to MAX_PATH characters.
WCHAR* InstallFilePath(WCHAR* path, const WCHAR* fileName);

#endif
