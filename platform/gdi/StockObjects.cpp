// Stock objects: fixed handles that belong to the system and are never freed.
#include "gdi/StockObjects.h"

#include "gdi/Fonts.h"
#include "gdi/GdiState.h"
#include "gdi/SysColors.h"
#include "sim/Device.h"

namespace sim::gdi {

namespace {

// Owner 0 marks the object as belonging to no process. An entry already present under the same
// value is kept, since emplace does not overwrite.
void AddSystemObject(GdiState& state, uintptr_t value, GdiObject object) {
    object.owner = 0;
    state.objects.emplace(value, std::move(object));
}

GdiObject SolidBrush(COLORREF color, bool null = false) {
    GdiObject object;
    object.payload = BrushObject{null, color, nullptr};
    return object;
}

GdiObject Pen(int style, COLORREF color) {
    GdiObject object;
    object.payload = PenObject{style, 1, color};
    return object;
}

}  // namespace

void AddStockObjects(Device& device, GdiState& state) {
    // Fills state.sysColors, the table in which ResolveColor looks up the index brushes added at
    // the end.
    LoadSysColors(device, state);
    // The handle value is the base plus the stock number, the same sum StockHandle forms:
    // BLACK_BRUSH, number 4, gets 0x00F00004.
    AddSystemObject(state, kStockBase + WHITE_BRUSH, SolidBrush(RGB(255, 255, 255)));
    AddSystemObject(state, kStockBase + LTGRAY_BRUSH, SolidBrush(RGB(192, 192, 192)));
    AddSystemObject(state, kStockBase + GRAY_BRUSH, SolidBrush(RGB(128, 128, 128)));
    AddSystemObject(state, kStockBase + DKGRAY_BRUSH, SolidBrush(RGB(64, 64, 64)));
    AddSystemObject(state, kStockBase + BLACK_BRUSH, SolidBrush(RGB(0, 0, 0)));
    AddSystemObject(state, kStockBase + NULL_BRUSH, SolidBrush(0, true));
    AddSystemObject(state, kStockBase + WHITE_PEN, Pen(PS_SOLID, RGB(255, 255, 255)));
    AddSystemObject(state, kStockBase + BLACK_PEN, Pen(PS_SOLID, RGB(0, 0, 0)));
    AddSystemObject(state, kStockBase + NULL_PEN, Pen(PS_NULL, 0));
    GdiObject font;
    FontObject logical;
    logical.logical = SystemLogicalFont(device);
    // The font is resolved once here and kept beside its logical description.
    logical.instance = ResolveFont(device, logical.logical);
    font.payload = std::move(logical);
    AddSystemObject(state, kStockBase + SYSTEM_FONT, std::move(font));
    GdiObject bitmap;
    bitmap.payload = BitmapObject{Surface::Make(1, 1, 1), false, nullptr};
    AddSystemObject(state, kDefaultBitmap, std::move(bitmap));
    // A system colour brush carries the colour's index, so it follows the scheme.
    for (int index = 0; index < C_SYS_COLOR_TYPES; ++index)
        AddSystemObject(state, kSysColorBrushBase + static_cast<uintptr_t>(index),
                        SolidBrush(static_cast<COLORREF>(index | SYS_COLOR_INDEX_FLAG)));
}

}  // namespace sim::gdi

HGDIOBJ WINAPI GetStockObject(int object) {
    // WHITE_BRUSH to NULL_PEN is an unbroken run of numbers, 0 to 8. A new stock object has to be
    // added both here and in AddStockObjects: this function computes the handle without checking
    // that an object exists under it.
    bool stock = (object >= WHITE_BRUSH && object <= NULL_PEN) || object == SYSTEM_FONT;
    if (!stock) {
        sim::Dev().NoteUnmodelled("GetStockObject", std::to_string(object));
        return nullptr;
    }
    return sim::gdi::StockHandle(object);
}
