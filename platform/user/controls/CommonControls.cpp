// InitCommonControlsEx and InitCommonControls. On the device they make the
// common controls' classes known to the calling program; the stand-in's
// controls are classes of the system from boot, so these check what is
// asked: a record of the wrong size fails, and a class the stand-in does not
// have is noted as not modelled (creating one would fail later, further from
// the cause).
#include "sim/Device.h"
#include "sim/Journal.h"

namespace {

constexpr DWORD kModelledClasses = ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS;

}  // namespace

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (init->dwICC & ~kModelledClasses)
        sim::Dev().NoteUnmodelled("InitCommonControlsEx", "classes " + sim::Hex(init->dwICC & ~kModelledClasses, 8));
    return TRUE;
}

void WINAPI InitCommonControls() {}
