// The device's count of its boots, which tells the statistics of a restart.
#ifndef MORVIK_SERVICE_WINDOWS_BOOTCOUNT_H
#define MORVIK_SERVICE_WINDOWS_BOOTCOUNT_H

#include "MorvikPlatform.h"

// "BootCount" under HKEY_LOCAL_MACHINE\Comm; 0 on a device that keeps none.
DWORD ReadBootCount();

#endif
