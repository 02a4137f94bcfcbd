// The header band's two texts: the battery and the memory in use.
#ifndef MORVIK_SERVICE_WINDOWS_TASKHEADER_H
#define MORVIK_SERVICE_WINDOWS_TASKHEADER_H

#include "MorvikPlatform.h"

// "Unknown", "AC(85%)" while charging, else "85%".
void ComposeBatteryText(WCHAR* text, int capacity);
// Used and total physical memory in megabytes with two decimals: "12.34/64.00M".
void ComposeMemoryText(WCHAR* text, int capacity);

#endif
