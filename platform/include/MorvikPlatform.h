// The one platform header of product code. On a device build it pulls the
// SDK's headers; on the host it pulls the stand-in's declarations.
#ifndef MORVIK_PLATFORM_H
#define MORVIK_PLATFORM_H

#ifdef _WIN32_WCE
#include <windows.h>
#include <aygshell.h>
#else
#include "hostwin/WinTypes.h"
#include "hostwin/WinConstants.h"
#include "hostwin/WinApi.h"
#endif

#include "ProcessLocal.h"

#endif
