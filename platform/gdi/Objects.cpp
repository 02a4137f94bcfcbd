// Selecting, deleting and describing GDI objects; brushes and pens.
#include <cstring>

#include "gdi/GdiState.h"
#include "gdi/Painter.h"
#include "gdi/StockObjects.h"
#include "sim/Device.h"

namespace sim::gdi {

namespace {

const char* KindName(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Dc: return "dc";
        case ObjectKind::Bitmap: return "bitmap";
        case ObjectKind::Brush: return "brush";
        case ObjectKind::Pen: return "pen";
        case ObjectKind::Font: return "font";
        case ObjectKind::ImageList: return "image-list";
    }
    return "object";
}

// Moves one slot of a DC to a new object and keeps the selection counts.
HGDIOBJ Swap(Device& device, HGDIOBJ& slot, HGDIOBJ object) {
    // Takes the count off the old object before adding to the new one, so selecting the same
    // object again goes from 1 to 0 and back to 1. System objects carry no count, since
    // DeleteObject never removes them. DeleteObject relies on these counts, so a slot changed
    // without this function would make them wrong.
    HGDIOBJ previous = slot;
    if (GdiObject* old = Find(device, previous); old != nullptr && !old->System()) --old->selections;
    if (GdiObject* now = Find(device, object); now != nullptr && !now->System()) ++now->selections;
    slot = object;
    return previous;
}

// Adds the bitmap's ownership rule to Swap: a bitmap belongs to at most one memory DC at a time.
// Refusals return null before anything has changed.
HGDIOBJ SelectBitmap(Device& device, HDC handle, DcRecord& dc, HGDIOBJ object, BitmapObject& bitmap) {
    if (dc.kind != DcKind::Memory) return nullptr;  // only a memory DC draws on a bitmap
    // Selecting a bitmap again into the DC that already holds it is allowed.
    if (bitmap.selectedInto != nullptr && bitmap.selectedInto != handle) return nullptr;
    // The old bitmap is released before the new one is claimed. In the other order, selecting the
    // same bitmap again would leave it without an owner.
    if (auto* old = FindAs<BitmapObject>(device, dc.bitmap)) old->selectedInto = nullptr;
    // The default bitmap is never claimed, so any number of memory DCs can hold it at once.
    if (reinterpret_cast<uintptr_t>(object) != kDefaultBitmap) bitmap.selectedInto = handle;
    return Swap(device, dc.bitmap, object);
}

// Follows GetObject's convention: a null buffer asks for the size needed, otherwise as much of the
// record as fits is copied. For a 16-byte LOGPEN, size 8 copies the style and the width's x, and
// size 100 copies 16 bytes.
template <class Record>
int CopyOut(const Record& record, int size, LPVOID buffer) {
    if (buffer == nullptr) return static_cast<int>(sizeof record);
    int copied = std::min(size, static_cast<int>(sizeof record));
    // A zero or negative size copies nothing. Without this a negative count would turn into a huge
    // size_t in memcpy.
    if (copied <= 0) return 0;
    std::memcpy(buffer, &record, static_cast<size_t>(copied));
    return copied;
}

}  // namespace

// Lets the device's fault rules make a creating call fail as if memory had run out. The creating
// calls ask before they add an object, so a refused call leaves nothing behind.
bool Refused(Device& device, const char* call, const std::string& subject) {
    if (!device.faults.Fire(call, subject)) return false;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return true;
}

std::string DescribeObject(const GdiObject& object, HGDIOBJ handle) {
    return std::string("object=") + HandleText(handle) + " kind=" + KindName(object.Kind());
}

}  // namespace sim::gdi

using namespace sim::gdi;

// The object's kind picks the DC slot, and the handle that was there comes back for the caller to
// restore later. Both handles are looked up before the switch, so an invalid one changes nothing.
HGDIOBJ WINAPI SelectObject(HDC handle, HGDIOBJ object) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = DcOf(device, handle);
    GdiObject* selected = Find(device, object);
    if (dc == nullptr || selected == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    switch (selected->Kind()) {
        case ObjectKind::Brush: return Swap(device, dc->brush, object);
        case ObjectKind::Pen: return Swap(device, dc->pen, object);
        case ObjectKind::Font: return Swap(device, dc->font, object);
        case ObjectKind::Bitmap:
            // A bitmap refused by SelectBitmap gives null without setting an error code here.
            return SelectBitmap(device, handle, *dc, object, std::get<BitmapObject>(selected->payload));
        // DCs and image lists have no slot in a DC.
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

BOOL WINAPI DeleteObject(HGDIOBJ handle) {
    sim::Device& device = sim::Dev();
    GdiObject* object = Find(device, handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Deleting a system object reports success, so a program may treat stock brushes like its own.
    if (object->System()) return TRUE;  // stock objects and system colour brushes stay
    ObjectKind kind = object->Kind();
    // These kinds are not deleted here; image lists go through ImageList_Destroy.
    if (kind == ObjectKind::Dc || kind == ObjectKind::ImageList) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (object->selections > 0) {
        // The device would leave the DC drawing with a freed object; here it stays until deselected.
        Misuse(device, "DeleteObject", DescribeObject(*object, handle) + " reason=selected");
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    State(device).objects.erase(reinterpret_cast<uintptr_t>(handle));
    return TRUE;
}

// Each kind is rebuilt as its public record and handed to CopyOut, which does the size handling
// for all of them. The return value is the number of bytes copied, or needed when the buffer is
// null.
int WINAPI GetObjectW(HGDIOBJ handle, int size, LPVOID buffer) {
    sim::Device& device = sim::Dev();
    GdiObject* object = Find(device, handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (auto* font = std::get_if<FontObject>(&object->payload)) return CopyOut(font->logical, size, buffer);
    if (auto* pen = std::get_if<PenObject>(&object->payload)) {
        // A LOGPEN keeps its width in the x of a POINT; y has no meaning and is 0.
        LOGPEN record = {static_cast<UINT>(pen->style), {pen->width, 0}, pen->color};
        return CopyOut(record, size, buffer);
    }
    if (auto* brush = std::get_if<BrushObject>(&object->payload)) {
        // The null flag is tested first, then the pattern; what remains is solid.
        UINT style = brush->null ? BS_NULL : brush->pattern ? BS_PATTERN : BS_SOLID;
        LOGBRUSH record = {style, brush->null ? 0 : brush->color, 0};
        return CopyOut(record, size, buffer);
    }
    if (auto* bitmap = std::get_if<BitmapObject>(&object->payload)) {
        const Surface& surface = *bitmap->surface;
        BITMAP record = {};
        record.bmWidth = surface.width;
        record.bmHeight = surface.height;
        // Rows of a DIB section are padded to 32 bits, those of other bitmaps to 16.
        int padding = bitmap->dibSection ? 32 : 16;
        // Rounds the row's bits up to whole units, then turns units into bytes. Three pixels of 16
        // bits are 48 bits: a DIB section gives (48 + 31) / 32 = 2 units of 4 bytes, so 8, while
        // another bitmap gives (48 + 15) / 16 = 3 units of 2 bytes, so 6. The division must come
        // before the multiplication to drop the remainder.
        record.bmWidthBytes = (surface.width * surface.bitsPerPixel + padding - 1) / padding * (padding / 8);
        record.bmPlanes = 1;
        record.bmBitsPixel = static_cast<WORD>(surface.bitsPerPixel);
        // Only a DIB section exposes its pixels. The pointer leads into the surface's own storage,
        // so what is written through it changes the bitmap directly.
        record.bmBits = bitmap->dibSection ? const_cast<uint16_t*>(surface.storage.data()) : nullptr;
        return CopyOut(record, size, buffer);
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

DWORD WINAPI GetObjectType(HGDIOBJ handle) {
    GdiObject* object = Find(sim::Dev(), handle);
    if (object == nullptr) return 0;
    switch (object->Kind()) {
        case ObjectKind::Pen: return OBJ_PEN;
        case ObjectKind::Brush: return OBJ_BRUSH;
        case ObjectKind::Font: return OBJ_FONT;
        case ObjectKind::Bitmap: return OBJ_BITMAP;
        // A memory DC has its own type; window and screen DCs both answer OBJ_DC.
        case ObjectKind::Dc: return std::get<DcRecord>(object->payload).kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
        default: return 0;
    }
}

// Returns the handle in the slot without touching the selection counts, so the object still counts
// as selected.
HGDIOBJ WINAPI GetCurrentObject(HDC handle, UINT type) {
    DcRecord* dc = DcOf(sim::Dev(), handle);
    if (dc == nullptr) return nullptr;
    switch (type) {
        case OBJ_PEN: return dc->pen;
        case OBJ_BRUSH: return dc->brush;
        case OBJ_FONT: return dc->font;
        case OBJ_BITMAP: return dc->bitmap;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    sim::Device& device = sim::Dev();
    if (Refused(device, "CreateSolidBrush", sim::Hex(color, 8))) return nullptr;
    GdiObject object;
    object.payload = BrushObject{false, color, nullptr};
    return static_cast<HBRUSH>(Add(device, std::move(object)));
}

HBRUSH WINAPI CreatePatternBrush(HBITMAP handle) {
    sim::Device& device = sim::Dev();
    auto* bitmap = FindAs<BitmapObject>(device, handle);
    // An empty bitmap is refused because the painter tiles a pattern with a remainder by its width
    // and height, which must not be 0.
    if (bitmap == nullptr || bitmap->surface->width == 0 || bitmap->surface->height == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The brush keeps its own copy: the bitmap may be deleted and drawn on afterwards.
    const Surface& from = *bitmap->surface;
    // The copy keeps the source's depth. A monochrome pattern thus stays monochrome and takes the
    // DC's text and background colours when it is painted, not now.
    auto pattern = Surface::Make(from.width, from.height, from.bitsPerPixel);
    for (int y = 0; y < from.height; ++y) std::copy(from.Row(y), from.Row(y) + from.width, pattern->Row(y));
    GdiObject object;
    object.payload = BrushObject{false, 0, pattern};
    return static_cast<HBRUSH>(Add(device, std::move(object)));
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
    sim::Device& device = sim::Dev();
    // Checked before Refused, so a style that is not modelled never uses up a fault.
    if (style != PS_SOLID && style != PS_DASH && style != PS_NULL) {
        device.NoteUnmodelled("CreatePen", "style " + std::to_string(style));
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (Refused(device, "CreatePen", sim::Hex(color, 8))) return nullptr;
    GdiObject object;
    // The device draws dashes one pixel wide only.
    object.payload = PenObject{style, style == PS_DASH ? 1 : std::max(1, width), color};
    return static_cast<HPEN>(Add(device, std::move(object)));
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* pen) {
    if (pen == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Only the x of the width counts. The style and width then pass the same checks as in
    // CreatePen.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}
