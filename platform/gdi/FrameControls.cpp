// DrawFrameControl: the scroll arrows and the buttons as the device draws
// them: a border around a face, raised by a light and a dark line for a push
// button, and the arrow or mark in the scheme's colours. Lines are a pixel
// wide on a 96-dpi screen and as much wider as the screen is finer.
#include <cmath>

#include "device/DeviceInfo.h"
#include "gdi/Marks.h"
#include "gdi/Painter.h"
#include "sim/Device.h"

namespace sim::gdi {

namespace {

BrushObject Colour(COLORREF color) { return BrushObject{false, color, nullptr}; }

int LineWidth(Device& device) { return std::max(1, device::Dpi(device) / 96); }

RECT Inset(const RECT& r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

void Frame(Painter& painter, const RECT& r, COLORREF border, COLORREF face, int line = 1) {
    painter.Fill(r, Colour(border));
    painter.Fill(Inset(r, line), Colour(face));
}

// A solid triangle pointing in the direction of a DFCS_SCROLL* value, centred in r.
void Arrow(Painter& painter, const RECT& r, UINT direction, COLORREF color) {
    int width = r.right - r.left, height = r.bottom - r.top;
    int side = std::min(width, height) - 2;
    int depth = std::max(2, (side + 1) / 3), base = 2 * depth - 1;
    bool vertical = direction == DFCS_SCROLLUP || direction == DFCS_SCROLLDOWN;
    int across = vertical ? width : height, along = vertical ? height : width;
    int start = (across - base) / 2, lead = (along - depth) / 2;
    for (int i = 0; i < depth; ++i) {
        // Row i from the point of the arrow is 2i + 1 pixels long.
        bool pointFirst = direction == DFCS_SCROLLUP || direction == DFCS_SCROLLLEFT;
        int step = pointFirst ? i : depth - 1 - i;
        int from = start + depth - 1 - step, length = 2 * step + 1;
        RECT strip = vertical ? RECT{r.left + from, r.top + lead + i, r.left + from + length, r.top + lead + i + 1}
                              : RECT{r.left + lead + i, r.top + from, r.left + lead + i + 1, r.top + from + length};
        painter.Fill(strip, Colour(color));
    }
}

void ScrollButton(Painter& painter, const RECT& r, UINT state) {
    bool pushed = (state & DFCS_PUSHED) != 0, inactive = (state & DFCS_INACTIVE) != 0;
    Frame(painter, r, COLOR_BTNSHADOW, pushed ? COLOR_BTNSHADOW : COLOR_BTNFACE);
    COLORREF ink = inactive ? COLOR_GRAYTEXT : pushed ? COLOR_BTNHIGHLIGHT : COLOR_BTNTEXT;
    Arrow(painter, r, state & 0x3, ink);
}

// The square of a check box or the round of a radio button, as big as the
// rectangle's shorter side allows, centred in it.
RECT MarkBox(const RECT& r) {
    int side = std::min(r.right - r.left, r.bottom - r.top);
    int left = r.left + (r.right - r.left - side) / 2, top = r.top + (r.bottom - r.top - side) / 2;
    return RECT{left, top, left + side, top + side};
}

// A tick `thickness` pixels thick within the square box less `inset` on
// each side: down from the left third, then up to the right.
void Tick(Painter& painter, const RECT& box, int inset, COLORREF color, int thickness = 2) {
    int side = box.right - box.left, inner = side - 2 * inset;
    PenObject pen{PS_SOLID, 1, color};
    POINT low = {box.left + inset + inner * 3 / 8, box.top + inset + inner * 3 / 4};
    POINT left = {box.left + inset, low.y - inner * 3 / 8}, right = {box.right - inset, box.top + inset + inner / 8};
    for (int row = 0; row < thickness; ++row) {
        painter.Line(POINT{left.x, left.y + row}, POINT{low.x, low.y + row}, pen);
        painter.Line(POINT{low.x, low.y + row}, POINT{right.x, right.y + row}, pen);
    }
}

// An indeterminate box (DFCS_BUTTON3STATE with DFCS_CHECKED) has its tick
// greyed on a grey face; a pushed one has the grey face alone.
void CheckBox(Painter& painter, const RECT& r, UINT state, int line) {
    RECT box = MarkBox(r);
    bool inactive = (state & DFCS_INACTIVE) != 0;
    bool indeterminate = (state & 0xFF) == DFCS_BUTTON3STATE;
    bool greyFace = inactive || indeterminate || (state & DFCS_PUSHED);
    Frame(painter, box, inactive ? COLOR_GRAYTEXT : COLOR_WINDOWFRAME, greyFace ? COLOR_BTNFACE : COLOR_WINDOW, line);
    if ((state & DFCS_CHECKED) == 0) return;
    Tick(painter, box, 2 * line, static_cast<COLORREF>(inactive || indeterminate ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT), 2 * line);
}

// A disc of diameter d at the box's corner, each row's extent from the circle's equation.
void Disc(Painter& painter, const RECT& box, int inset, COLORREF color) {
    int d = box.right - box.left - 2 * inset;
    if (d <= 0) return;
    double radius = d / 2.0;
    for (int row = 0; row < d; ++row) {
        double y = row + 0.5 - radius;
        int half = static_cast<int>(radius * radius - y * y > 0 ? std::sqrt(radius * radius - y * y) + 0.5 : 0);
        int centre = box.left + inset + d / 2;
        painter.Fill(RECT{centre - half, box.top + inset + row, centre - half + 2 * half + (d & 1), box.top + inset + row + 1},
                     Colour(color));
    }
}

void RadioButton(Painter& painter, const RECT& r, UINT state, int line) {
    RECT box = MarkBox(r);
    bool inactive = (state & DFCS_INACTIVE) != 0;
    Disc(painter, box, 0, inactive ? COLOR_GRAYTEXT : COLOR_WINDOWFRAME);
    Disc(painter, box, line, inactive || (state & DFCS_PUSHED) ? COLOR_BTNFACE : COLOR_WINDOW);
    if (state & DFCS_CHECKED) Disc(painter, box, (box.right - box.left) / 4 + 1, inactive ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
}

// Raised: a light line along the top and left inside the border and a dark
// one along the bottom and right. Pressed, the device shows the button flat
// in the selection's colours.
void PushButton(Painter& painter, const RECT& r, UINT state, int line) {
    bool pushed = (state & DFCS_PUSHED) != 0, inactive = (state & DFCS_INACTIVE) != 0;
    COLORREF border = inactive ? COLOR_GRAYTEXT : COLOR_WINDOWFRAME;
    if (pushed) {
        Frame(painter, r, border, COLOR_HIGHLIGHT, line);
        return;
    }
    Frame(painter, r, border, COLOR_BTNHIGHLIGHT, line);
    RECT inside = Inset(r, line);
    painter.Fill(RECT{inside.left + line, inside.top + line, inside.right, inside.bottom}, Colour(COLOR_BTNSHADOW));
    painter.Fill(RECT{inside.left + line, inside.top + line, inside.right - line, inside.bottom - line}, Colour(COLOR_BTNFACE));
}

}  // namespace

void DrawMark(HDC handle, const RECT& r, MarkKind mark, COLORREF color) {
    Device& device = Dev();
    DcRecord* dc = DcOf(device, handle);
    if (dc == nullptr) return;
    Painter painter(device, *dc);
    switch (mark) {
        case MarkKind::Check: {
            RECT box = MarkBox(r);
            int side = box.right - box.left;
            Tick(painter, box, std::max(1, side / 6), color, std::max(2, side / 5));
            return;
        }
        case MarkKind::Bullet: {
            RECT box = MarkBox(r);
            Disc(painter, box, (box.right - box.left) / 4, color);
            return;
        }
        default:
            break;
    }
    // The arrows in MarkKind's order.
    const UINT directions[] = {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT};
    Arrow(painter, r, directions[static_cast<int>(mark) - static_cast<int>(MarkKind::ArrowUp)], color);
}

}  // namespace sim::gdi

using namespace sim::gdi;

BOOL WINAPI DrawFrameControl(HDC handle, LPRECT rect, UINT type, UINT state) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = DcOf(device, handle);
    if (dc == nullptr || rect == nullptr) return FALSE;
    Painter painter(device, *dc);
    if (type == DFC_SCROLL) {
        ScrollButton(painter, *rect, state);
        return TRUE;
    }
    if (type == DFC_BUTTON) {
        UINT kind = state & 0xFF;
        int line = LineWidth(device);
        if (kind == DFCS_BUTTONPUSH) {
            PushButton(painter, *rect, state, line);
            if (state & DFCS_ADJUSTRECT) *rect = Inset(*rect, 2 * line);
            return TRUE;
        }
        if (kind == DFCS_BUTTONCHECK || kind == DFCS_BUTTON3STATE) {
            CheckBox(painter, *rect, state, line);
            return TRUE;
        }
        if (kind == DFCS_BUTTONRADIO) {
            RadioButton(painter, *rect, state, line);
            return TRUE;
        }
    }
    device.NoteUnmodelled("DrawFrameControl", "type " + std::to_string(type) + " state " + sim::Hex(state, 4));
    return FALSE;
}
