// The settings program's life in three steps, which its entry runs in order:
// start-up behind the splash window up to the main dialog, the message loop,
// and the end.
#ifndef MORVIK_SETTINGS_SETTINGSMAIN_H
#define MORVIK_SETTINGS_SETTINGSMAIN_H

#include "MorvikPlatform.h"

enum { SETTINGS_EXIT_DONE = 0, SETTINGS_EXIT_LANGUAGE_ERROR = 1, SETTINGS_EXIT_NO_DIALOG = 2 };

// Reads the configuration and the language, builds the lists behind the
// splash and shows the main dialog with its notices. False, with the
// program's exit code, when it cannot go on; everything is then given back.
bool StartSettings(HINSTANCE instance, int* exitCode);
// Until the person saves or quits.
void RunSettings();
// Closes the main dialog, tells the service to reload and gives everything back.
int EndSettings();

#endif
