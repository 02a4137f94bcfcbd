// A DC's text colour, background colour and background mode. A system
// colour index is kept as given and resolved when text is drawn.
#include "gdi/Painter.h"
#include "sim/Device.h"

using namespace sim::gdi;

namespace {

// Sets one of a DC's values and answers the one before, or `failed` for a handle that is no DC.
template <class Value>
Value Exchange(HDC handle, Value DcRecord::*field, Value value, Value failed) {
    DcRecord* dc = DcOf(sim::Dev(), handle);
    if (dc == nullptr) return failed;
    Value previous = dc->*field;
    dc->*field = value;
    return previous;
}

template <class Value>
Value Read(HDC handle, Value DcRecord::*field, Value failed) {
    DcRecord* dc = DcOf(sim::Dev(), handle);
    return dc == nullptr ? failed : dc->*field;
}

}  // namespace

COLORREF WINAPI SetTextColor(HDC handle, COLORREF color) {
    return Exchange(handle, &DcRecord::textColor, color, static_cast<COLORREF>(CLR_INVALID));
}

COLORREF WINAPI GetTextColor(HDC handle) { return Read(handle, &DcRecord::textColor, static_cast<COLORREF>(CLR_INVALID)); }

COLORREF WINAPI SetBkColor(HDC handle, COLORREF color) {
    return Exchange(handle, &DcRecord::bkColor, color, static_cast<COLORREF>(CLR_INVALID));
}

COLORREF WINAPI GetBkColor(HDC handle) { return Read(handle, &DcRecord::bkColor, static_cast<COLORREF>(CLR_INVALID)); }

int WINAPI SetBkMode(HDC handle, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Exchange(handle, &DcRecord::bkMode, mode, 0);
}

int WINAPI GetBkMode(HDC handle) { return Read(handle, &DcRecord::bkMode, 0); }
