// A second start of the service only forwards its command to the running one.
#ifndef MORVIK_SERVICE_SECONDSTART_H
#define MORVIK_SERVICE_SECONDSTART_H

#include "MorvikPlatform.h"

// The command line as a hexadecimal number kept to 16 bits; characters that
// are no hexadecimal digit are passed over.
WORD ParseCommandCode(const WCHAR* commandLine);
// Posts the built-in action of the command, or a reload when it is 0.
void ForwardCommand(HWND runningService, const WCHAR* commandLine);

// Every start holds the service's name on the device from its first moment,
// so that a second start also finds a first one that has no window yet (it
// may wait up to a minute for the phone application). anotherStart: the name
// was held already. NULL when the name cannot be made.
HANDLE ClaimInstanceName(bool* anotherStart);
// Waits until the other start's window exists and returns it; NULL when that
// start ended without one, and then *name is this start's own claim, alone.
HWND WaitForRunningService(HANDLE* name);
void ReleaseInstanceName(HANDLE name);

#endif
