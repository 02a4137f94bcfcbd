// The platform's hot-key release function: frees a combination of modifiers
// and virtual key from whichever window holds it, so that the next
// RegisterHotKey for it succeeds. Programs reach it only as the export
// "UnregisterFunc1" of coredll.dll. Always answers TRUE.
#pragma once

#include "MorvikPlatform.h"

BOOL WINAPI SimUnregisterFunc1(UINT modifiers, UINT virtualKey);
