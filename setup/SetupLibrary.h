// The setup library's own state: the module handle its entry point was given.
// The hooks keep nothing else from one call to the next.
#ifndef MORVIK_SETUP_SETUPLIBRARY_H
#define MORVIK_SETUP_SETUPLIBRARY_H

#include "MorvikPlatform.h"

// The library's module handle while the installer has it loaded, else null.
HANDLE SetupModule();

#endif
