/*
 * Classes the screen by its larger side, so turning it does not matter, and keeps the first answer
 * for later calls.
 */
#include "service/windows/ToolWindow.h"

enum { HIGH_RES_ABOVE_PX = 321 };
enum ResolutionClass { RESOLUTION_UNKNOWN, RESOLUTION_NORMAL, RESOLUTION_HIGH };

struct ResolutionState {
    ResolutionClass resolution;
};
PROCESS_LOCAL(ResolutionState, g_resolution);

bool IsHighResScreen() {
    ResolutionState* state = g_resolution.Get();
    if (state->resolution == RESOLUTION_UNKNOWN) {
        int width = GetSystemMetrics(SM_CXSCREEN);
        int height = GetSystemMetrics(SM_CYSCREEN);
        int larger = width > height ? width : height;
        // A 240 x 320 screen is normal, a 480 x 640 one high.
        state->resolution = larger > HIGH_RES_ABOVE_PX ? RESOLUTION_HIGH : RESOLUTION_NORMAL;
    }
    return state->resolution == RESOLUTION_HIGH;
}
