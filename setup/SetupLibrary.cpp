#include "setup/SetupLibrary.h"

struct SetupLibraryState {
    HANDLE module;
};
PROCESS_LOCAL(SetupLibraryState, g_library);

HANDLE SetupModule() { return g_library->module; }

// Every load and unload is accepted: the hooks need nothing set up first.
LIBRARY_ENTRY(MorvikSetup) {
    if (reason == DLL_PROCESS_ATTACH) g_library->module = module;
    else if (reason == DLL_PROCESS_DETACH) g_library->module = NULL;
    return TRUE;
}
