// A second start of the service only forwards its command to the running one.
#ifndef MORVIK_SERVICE_SECONDSTART_H
#define MORVIK_SERVICE_SECONDSTART_H

#include "MorvikPlatform.h"

// The command line as a hexadecimal number kept to 16 bits; characters that
// are no hexadecimal digit are passed over.
WORD ParseCommandCode(const WCHAR* commandLine);
// Posts the built-in action of the command, or a reload when it is 0.
void ForwardCommand(HWND runningService, const WCHAR* commandLine);

#endif
