// Window DCs: screen DCs whose logical origin is a window's client origin (or
// its corner, for GetWindowDC) and whose drawing reaches only what of the
// window can be seen (user/Painting.h), narrowed for BeginPaint's DC to the
// update region it took. The reach is worked out again at every drawing
// call, so a DC held across a change of the windows still draws right.
#pragma once

#include <vector>

#include "gdi/GdiState.h"

namespace sim::gdi {

// A DC of the calling process for a window: its client area, or the whole window.
HDC NewWindowDc(Device& device, HWND window, bool wholeWindow);
// BeginPaint's DC: the client area within the update region (client coordinates).
HDC NewPaintDc(Device& device, HWND window, const std::vector<RECT>& region);
// EndPaint: releases the DC BeginPaint gave for that window (anything else is left alone).
void ReleasePaintDc(Device& device, HWND window, HDC dc);
// Brings a window DC's origin and reach up to date with the window's place.
void RefreshWindowDc(Device& device, DcRecord& dc);

}  // namespace sim::gdi
