// The drawing's share of the device: the screen's framebuffer and every GDI
// object (device contexts, bitmaps, brushes, pens, fonts, image lists) by its
// handle. A handle is a number the device hands out in turn, never a host
// address, so journals and pictures come out the same on every run; an object
// belongs to the process that made it and is a handle only there, except the
// stock objects and the system colour brushes, which are the system's.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "MorvikPlatform.h"
#include "gdi/IconPictures.h"
#include "gdi/Surface.h"

namespace sim {
class Device;
struct Process;
struct LeakReport;
}  // namespace sim

namespace sim::gdi {

struct FontInstance;  // gdi/Fonts.h

struct BrushObject {
    bool null = false;
    COLORREF color = 0;                // may carry SYS_COLOR_INDEX_FLAG: resolved when drawing
    std::shared_ptr<Surface> pattern;  // a pattern brush's picture (a copy of the bitmap)
};

struct PenObject {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct FontObject {
    LOGFONTW logical = {};
    std::shared_ptr<const FontInstance> instance;
};

struct BitmapObject {
    std::shared_ptr<Surface> surface;
    bool dibSection = false;
    HDC selectedInto = nullptr;  // a bitmap is in at most one memory DC
};

enum class DcKind { Screen, Memory };

// One device context: what it draws on, where its logical origin lies on
// that surface and what of the surface it may reach, with its selected
// objects and modes. Every drawing call works through this record. A window's
// DC is a screen DC with the window's origin and visible rectangles
// (gdi/WindowDc.h).
struct DcRecord {
    DcKind kind = DcKind::Memory;
    HWND window = nullptr;  // the window GetDC was given (null: the screen)
    HGDIOBJ bitmap = nullptr, pen = nullptr, brush = nullptr, font = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    POINT position = {0, 0};
    POINT origin = {0, 0};       // the surface position of logical (0, 0)
    bool clipped = false;        // when set, drawing reaches only `visible`
    std::vector<RECT> visible;   // disjoint surface rectangles
    bool wholeWindow = false;    // GetWindowDC's: the origin at the window's corner
    bool painting = false;       // BeginPaint's: reaches only paintRegion
    std::vector<RECT> paintRegion;  // the update region BeginPaint took, client coordinates
};

struct ImageListObject {
    int width = 0, height = 0;
    UINT flags = 0;
    std::vector<IconPicture> images;  // each at the list's size; a list without ILC_MASK keeps no transparency
};

enum class ObjectKind { Dc, Bitmap, Brush, Pen, Font, ImageList };

struct GdiObject {
    DWORD owner = 0;  // process id; 0 for the system's objects
    int selections = 0;  // DCs it is selected into
    std::variant<DcRecord, BitmapObject, BrushObject, PenObject, FontObject, ImageListObject> payload;

    ObjectKind Kind() const { return static_cast<ObjectKind>(payload.index()); }
    bool System() const { return owner == 0; }
};

struct GdiState {
    COLORREF sysColors[C_SYS_COLOR_TYPES] = {};  // the profile's colour scheme
    int bitsPerPixel = 16;                         // [screen] pixel_format: 5-6-5 on every device
    std::shared_ptr<Surface> screen;
    std::map<uintptr_t, GdiObject> objects;
    uintptr_t nextHandle = 0x20000004;
};

// The device's drawing state, made on first use after every boot (with the
// stock objects and a black screen); kept with the display's state.
GdiState& State(Device& device);
// The screen's framebuffer at the screen's present size; a turn of the screen
// gives a fresh one.
Surface& Screen(Device& device);

// The object a handle names for the calling process (its own objects and the
// system's), or null.
GdiObject* Find(Device& device, HGDIOBJ handle);
template <class T>
T* FindAs(Device& device, HGDIOBJ handle) {
    GdiObject* object = Find(device, handle);
    return object == nullptr ? nullptr : std::get_if<T>(&object->payload);
}
// A new object of the calling process.
HGDIOBJ Add(Device& device, GdiObject object);
// A new DC of the calling process with the default objects selected.
HDC NewDc(Device& device, DcKind kind, HWND window);
// Gives back what the DC had selected and forgets it.
void ReleaseDcObject(Device& device, HDC dc);
// True for a DC of the calling process that GetDC gave for the screen (the display driver's escapes take it).
bool IsScreenDc(Device& device, HDC dc);
// A DC's surface: the screen's, or its selected bitmap's.
Surface& TargetOf(Device& device, DcRecord& dc);
// Writes a `gdi-misuse` journal line: call=<call> <details>.
void Misuse(Device& device, const std::string& call, const std::string& details);
std::string DescribeObject(const GdiObject& object, HGDIOBJ handle);  // object=0x... kind=...
// True (with ERROR_NOT_ENOUGH_MEMORY) when a fault set for the call and subject fires.
bool Refused(Device& device, const char* call, const std::string& subject);
std::string HandleText(const void* handle);

// What a process held at its end, its icons included: counted as GDI leaks and released.
int ReleaseObjectsOf(Device& device, DWORD processId);
int ObjectsHeldBy(Device& device, DWORD processId);
void OnProcessEnd(Device& device, Process& process, LeakReport& leaks);

// For tests and pictures: a bitmap's surface, or null.
const Surface* BitmapSurface(Device& device, HBITMAP bitmap);

}  // namespace sim::gdi
