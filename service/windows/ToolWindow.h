// What the service's tool windows share: the resolution class, the shell's UI
// font size, a font slot per window, the life cycle with its local message
// loop, and painting through an off-screen bitmap.
#ifndef MORVIK_SERVICE_WINDOWS_TOOLWINDOW_H
#define MORVIK_SERVICE_WINDOWS_TOOLWINDOW_H

#include "MorvikPlatform.h"

// High when the larger side of the screen is over 321 pixels; fixed at the
// first call, so that a rotation does not change it.
bool IsHighResScreen();
// The shell's UI metric query, or an answer from the system font when the
// shell has none. 0 on success.
LONG GetUiMetric(int metric, void* buffer, DWORD bufferSize, DWORD* requiredSize);
// The pixel size of the shell's UI font, or fallbackPx when it cannot be asked.
int UiFontPixels(int fallbackPx);

// The font a window's own font displaced in the device context being drawn.
struct FontSlot {
    HFONT displaced;
};
// Puts the slot's font back (deleting the window font it displaces); then,
// for a pixel size above 0, selects a font like the system font at that size
// (bold when asked) and keeps what it displaced. Size 0 only restores, and
// must end every drawing or measuring pass.
void SelectSlotFont(FontSlot* slot, HDC dc, int pixelSize, bool bold);
// The stock system font's logical font, and its character height in pixels.
LOGFONTW SystemLogFont();
int SystemFontPixels();
// The size a single line of text takes in the DC's font, as DrawTextW measures it.
SIZE MeasureLine(HDC dc, const WCHAR* text);

struct ToolWindowClass {
    const WCHAR* name;
    WNDPROC procedure;
    UINT extraClassStyle;  // added to CS_HREDRAW | CS_VREDRAW
    bool programIcon;      // the program's icon as the class icon
    DWORD extendedStyle;   // added to WS_EX_TOPMOST
};

// Registers the class, creates the window (it places itself in WM_CREATE),
// shows it and brings it to the front.
HWND OpenToolWindow(HINSTANCE instance, const ToolWindowClass* windowClass);
// The same with a stock brush as the class background, for a window that lets
// the background be erased for it.
HWND OpenToolWindowOn(HINSTANCE instance, const ToolWindowClass* windowClass, int stockBrush);
// A key filter sees each message before it is dispatched; true swallows it.
typedef bool (*ToolWindowKeyFilter)(const MSG* message);
// Runs the thread's messages while *open stays set. A WM_QUIT ends the loop
// and is posted again, so that the service's own loop ends too.
void RunToolWindowLoop(const volatile bool* open, ToolWindowKeyFilter filter);
void CloseToolWindow(HINSTANCE instance, const ToolWindowClass* windowClass, HWND window);
// Throws away whatever is queued for the thread.
void DiscardQueuedMessages();

// WM_PAINT through an off-screen bitmap of the client size: draw paints
// into the memory device context, which then reaches the screen in one blit.
typedef void (*ToolWindowPainter)(HDC dc, const RECT* client);
void PaintOffScreen(HWND window, ToolWindowPainter draw);
// A two-pixel black frame around an area of the window colour.
void DrawToolWindowFrame(HDC dc, const RECT* client);

// Centred on the screen; MoveWindow only when the rectangle changed. True when it moved.
bool PlaceWindow(HWND window, int left, int top, int width, int height);

#endif
