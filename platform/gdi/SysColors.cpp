/*
 * Holds the colour scheme and answers colour queries from it. LoadSysColors fills the state's
 * table from the built-in defaults and the profile's overrides. Later lookups, by drawing code or
 * by the API calls, check the index first and then read that table. System colour brushes are not
 * created here, only their handles computed.
 */
#include "gdi/SysColors.h"

#include <cstdlib>

#include "gdi/GdiState.h"
#include "gdi/StockObjects.h"
#include "sim/Device.h"

namespace sim::gdi {

namespace {

// An entry's position in kScheme is its system colour index, so the rows must keep the order of
// the COLOR_ constants.
struct SchemeEntry {
    const char* name;
    COLORREF color;
};

// The device's default scheme: white windows and menus, grey button faces,
// blue caption and selection.
const SchemeEntry kScheme[C_SYS_COLOR_TYPES] = {
    {"scrollbar", RGB(0xD6, 0xD3, 0xCE)},
    {"background", RGB(0x3A, 0x6E, 0xA5)},
    {"activecaption", RGB(0x29, 0x55, 0xC5)},
    {"inactivecaption", RGB(0x7A, 0x96, 0xDF)},
    {"menu", RGB(0xFF, 0xFF, 0xFF)},
    {"window", RGB(0xFF, 0xFF, 0xFF)},
    {"windowframe", RGB(0x00, 0x00, 0x00)},
    {"menutext", RGB(0x00, 0x00, 0x00)},
    {"windowtext", RGB(0x00, 0x00, 0x00)},
    {"captiontext", RGB(0xFF, 0xFF, 0xFF)},
    {"activeborder", RGB(0xD6, 0xD3, 0xCE)},
    {"inactiveborder", RGB(0xD6, 0xD3, 0xCE)},
    {"appworkspace", RGB(0x80, 0x80, 0x80)},
    {"highlight", RGB(0x31, 0x6A, 0xC5)},
    {"highlighttext", RGB(0xFF, 0xFF, 0xFF)},
    {"btnface", RGB(0xD6, 0xD3, 0xCE)},
    {"btnshadow", RGB(0x84, 0x82, 0x84)},
    {"graytext", RGB(0x84, 0x82, 0x84)},
    {"btntext", RGB(0x00, 0x00, 0x00)},
    {"inactivecaptiontext", RGB(0xD8, 0xE4, 0xF8)},
    {"btnhighlight", RGB(0xFF, 0xFF, 0xFF)},
    {"3ddkshadow", RGB(0x00, 0x00, 0x00)},
    {"3dlight", RGB(0xE7, 0xE7, 0xE7)},
    {"infotext", RGB(0x00, 0x00, 0x00)},
    {"infobk", RGB(0xFF, 0xFF, 0xE1)},
    {"static", RGB(0xFF, 0xFF, 0xFF)},
    {"statictext", RGB(0x00, 0x00, 0x00)},
    {"gradientactivecaption", RGB(0x3D, 0x7B, 0xDB)},
    {"gradientinactivecaption", RGB(0xA6, 0xBF, 0xEF)},
};

// "#RRGGBB"; false for anything else.
bool ParseColor(const std::string& text, COLORREF* color) {
    if (text.size() != 7 || text[0] != '#') return false;
    char* end = nullptr;
    // "#3A6EA5" gives 0x3A6EA5, split below into red 0x3A, green 0x6E and blue 0xA5. RGB is needed
    // because a COLORREF keeps red in its lowest byte.
    unsigned long value = std::strtoul(text.c_str() + 1, &end, 16);
    // Parsing stops at the first character that is not a hex digit, so "#12345G" ends early and is
    // refused.
    if (end != text.c_str() + 7) return false;
    *color = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    return true;
}

// The index of a system colour given with or without the flag; -1 when there is no such colour.
int SysColorIndex(int value) {
    int index = value & ~SYS_COLOR_INDEX_FLAG;
    return index >= 0 && index < C_SYS_COLOR_TYPES ? index : -1;
}

}  // namespace

void LoadSysColors(Device& device, GdiState& state) {
    for (int index = 0; index < C_SYS_COLOR_TYPES; ++index) {
        // The default goes in first; ParseColor writes only on success, so a missing or malformed
        // key leaves it standing.
        state.sysColors[index] = kScheme[index].color;
        if (!device.profile.Has("colors", kScheme[index].name)) continue;
        std::string text = device.profile.Get("colors", kScheme[index].name);
        if (!ParseColor(text, &state.sysColors[index]))
            device.LogAs("device", "profile-error",
                         std::string("section=colors key=") + kScheme[index].name + " value=" + Quote(text));
    }
}

COLORREF ResolveColor(Device& device, COLORREF color) {
    // A plain colour loses its top byte, leaving just the three colour channels.
    if ((color & SYS_COLOR_INDEX_FLAG) == 0) return color & 0x00FFFFFF;
    int index = SysColorIndex(static_cast<int>(color));
    return index < 0 ? RGB(0, 0, 0) : State(device).sysColors[index];
}

}  // namespace sim::gdi

DWORD WINAPI GetSysColor(int index) {
    int known = sim::gdi::SysColorIndex(index);
    // An unknown index gives 0, which a caller cannot tell from black.
    return known < 0 ? 0 : sim::gdi::State(sim::Dev()).sysColors[known];
}

HBRUSH WINAPI GetSysColorBrush(int index) {
    int known = sim::gdi::SysColorIndex(index);
    if (known < 0) return nullptr;
    // The handle is computed to match the one AddStockObjects registered, so repeated calls return
    // the same brush and create nothing.
    return reinterpret_cast<HBRUSH>(sim::gdi::kSysColorBrushBase + static_cast<uintptr_t>(known));
}
