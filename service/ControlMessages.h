// The control messages of the main window.
#ifndef MORVIK_SERVICE_CONTROLMESSAGES_H
#define MORVIK_SERVICE_CONTROLMESSAGES_H

#include "MorvikPlatform.h"

bool IsControlMessage(UINT message);
LRESULT HandleControlMessage(UINT message, WPARAM wParam);
void ReloadConfiguration();

#endif
