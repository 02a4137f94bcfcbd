// GetClassLongW: what a window's class was registered with, asked for by the
// window. The device answers 32 bits; the stand-in's handles are small
// numbers, so an icon, cursor, brush or instance handle comes through whole.
// The class's extra bytes are zero as RegisterClassW made them, since
// nothing here writes them.
#include "sim/Device.h"
#include "user/UserState.h"

namespace {

DWORD Handle32(const void* handle) {
    uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    if (value > 0xFFFFFFFFu) {
        sim::Dev().NoteUnmodelled("GetClassLongW", "a handle beyond 32 bits");
        return 0;
    }
    return static_cast<DWORD>(value);
}

DWORD Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

}  // namespace

DWORD WINAPI GetClassLongW(HWND handle, int index) {
    sim::Window* window = sim::user::FindWindowRecord(handle);
    if (window == nullptr) return Fail(ERROR_INVALID_WINDOW_HANDLE);
    const sim::WindowClass& windowClass = *window->windowClass;
    if (index >= 0) return index + 4 <= windowClass.classExtraBytes ? 0 : Fail(ERROR_INVALID_INDEX);
    switch (index) {
        case GCL_HICON: return Handle32(windowClass.icon);
        case GCL_HCURSOR: return Handle32(windowClass.cursor);
        case GCL_HBRBACKGROUND: return Handle32(windowClass.background);
        case GCL_HMODULE: return Handle32(windowClass.instance);
        case GCL_STYLE: return windowClass.style;
        case GCL_CBCLSEXTRA: return static_cast<DWORD>(windowClass.classExtraBytes);
        case GCL_CBWNDEXTRA: return static_cast<DWORD>(windowClass.windowExtraBytes);
        case GCL_WNDPROC:
        case GCL_MENUNAME:
            sim::Dev().NoteUnmodelled("GetClassLongW", "index " + std::to_string(index));
            return Fail(ERROR_INVALID_INDEX);
        default: return Fail(ERROR_INVALID_INDEX);
    }
}
