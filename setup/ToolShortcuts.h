// The three shortcuts in the installation folder that start the service with
// a built-in action: its task manager, its action menu and its memory window.
#ifndef MORVIK_SETUP_TOOLSHORTCUTS_H
#define MORVIK_SETUP_TOOLSHORTCUTS_H

#include "MorvikPlatform.h"

// Creates them in the table's order; results are not checked.
void CreateToolShortcuts(LPCWSTR installFolder);
void DeleteToolShortcuts(LPCWSTR installFolder);

#endif
