// Starting the installed programs at the end of an installation.
#ifndef MORVIK_SETUP_PROGRAMSTART_H
#define MORVIK_SETUP_PROGRAMSTART_H

#include "MorvikPlatform.h"

// Starts the folder's service, then its settings program; when the settings
// program started, waits until the person closes it, at most 15 minutes. A
// program that is not there (a package without the settings program) is
// simply not started.
void StartServiceAndSettings(LPCWSTR installFolder);

#endif
