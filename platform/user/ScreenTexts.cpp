/*
 * Lists the texts of the shown windows with their places on the screen, describes one of them, and
 * finds the window seen at a point. ScreenTexts sends each top-level window through Walk, which
 * visits the children before TextsOf collects the window's own texts, so the list runs from the
 * top down. Add cuts each text to what can be seen of its window, for which both must be in screen
 * coordinates. The results hold window handles, not records, so Describe looks the window up
 * again.
 */
#include "user/ScreenTexts.h"

#include "gdi/RectList.h"
#include "sim/Device.h"
#include "sim/Journal.h"
#include "user/Painting.h"
#include "user/UserInternal.h"
#include "user/controls/Control.h"

namespace sim::user {

namespace {

bool Shown(const Window* window) { return window != nullptr && (window->style & WS_VISIBLE); }

bool Contains(const RECT& rect, POINT point) {
    // The right and bottom edges lie outside, so a point on the border of two adjoining rectangles
    // belongs to one of them only.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

RECT Moved(RECT rect, POINT by) {
    rect.left += by.x;
    rect.right += by.x;
    rect.top += by.y;
    rect.bottom += by.y;
    return rect;
}

// A disabled window takes no pen, and neither do the windows in it.
bool EnabledWithAncestors(const Window& window) {
    // The climb stops at the first parent handle that has no record.
    for (const Window* level = &window; level != nullptr; level = FindWindowRecord(level->parent))
        if (level->style & WS_DISABLED) return false;
    return true;
}

void Add(std::vector<ScreenText>* texts, ScreenText text, const std::vector<RECT>& seen) {
    // A text covered whole is kept with an empty visible list; only a text without characters is
    // dropped.
    if (text.text.empty()) return;
    text.visible = gdi::Clip(seen, text.rect);
    texts->push_back(std::move(text));
}

// The window's own texts: what its record tells, or its window text for a
// control that tells none, and its title in its caption.
void TextsOf(const Window& window, std::vector<ScreenText>* texts) {
    bool enabled = EnabledWithAncestors(window);
    if (window.control) {
        std::vector<VisibleText> told;
        window.control->VisibleTexts(window.handle, &told);
        // Telling nothing differs from telling one empty text: the latter skips this fallback, and
        // Add then drops it, so the control gives no text.
        if (told.empty()) {
            VisibleText own;
            own.text = window.text;
            own.rect = ClientRect(window);
            told.push_back(own);
        }
        POINT origin = ClientOrigin(window);
        std::vector<RECT> seen = VisibleRegion(window, true);
        for (const VisibleText& each : told) {
            ScreenText text;
            text.text = each.text;
            // Controls tell rectangles in client coordinates: 5,5,45,20 in a window whose client
            // origin is 100,60 becomes 105,65,145,80.
            text.rect = Moved(each.rect, origin);
            text.window = window.handle;
            text.item = each.item;
            text.label = each.label;
            text.enabled = each.enabled && enabled;
            Add(texts, text, seen);
        }
    }
    Frame frame = FrameOf(window);
    if (frame.caption > 0) {
        RECT place = ScreenRect(window);
        ScreenText text;
        text.text = window.text;
        // The same band that PaintFrame fills, inside the border and above the client area. A
        // window at 10,20,210,120 with border 1 and caption 18 gives 11,21,209,39.
        text.rect = RECT{place.left + frame.border, place.top + frame.border, place.right - frame.border,
                         place.top + frame.border + frame.caption};
        text.window = window.handle;
        text.caption = true;
        text.label = true;
        text.enabled = enabled;
        // The caption lies outside the client area, so it is cut to the region of the whole
        // window; the client region would leave nothing of it.
        Add(texts, text, VisibleRegion(window, false));
    }
}

void Walk(HWND handle, std::vector<ScreenText>* texts) {
    Window* window = FindWindowRecord(handle);
    if (!Shown(window)) return;
    // The list can change under a record that tells its texts; walk a copy.
    std::vector<HWND> children = window->children;
    for (HWND child : children) Walk(child, texts);
    TextsOf(*window, texts);
}

HWND DeepestSeenAt(HWND handle, POINT point) {
    // The handle must have a record, which both callers make sure of through Shown.
    Window* window = FindWindowRecord(handle);
    // Children show only within their parent's client area.
    if (!Contains(Moved(ClientRect(*window), ClientOrigin(*window)), point)) return handle;
    // The first child that matches decides, and siblings after it are not tried. Transparent ones
    // are passed over, so the search finds what shows through them.
    for (HWND child : window->children) {
        Window* record = FindWindowRecord(child);
        if (Shown(record) && !record->transparent && Contains(ScreenRect(*record), point))
            return DeepestSeenAt(child, point);
    }
    return handle;
}

std::string ClassOf(const Window& window) { return Narrow(window.windowClass->name); }

}  // namespace

POINT ScreenText::TapPoint() const {
    auto middle = [](const RECT& r) { return POINT{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2}; };
    POINT centre = middle(rect);
    const RECT* largest = nullptr;
    // Starting at -1 lets the first piece win whatever its area; among equal pieces the earlier
    // one stays.
    long largestArea = -1;
    for (const RECT& piece : visible) {
        // It is enough that the middle itself can be seen. If only 0,0,40,20 of the text
        // 0,0,100,20 shows, its middle 50,10 is covered and the tap goes to 20,10.
        if (Contains(piece, centre)) return centre;
        long area = static_cast<long>(piece.right - piece.left) * (piece.bottom - piece.top);
        if (area > largestArea) {
            largestArea = area;
            largest = &piece;
        }
    }
    // With no visible piece the covered middle is returned, so callers should ask Visible() first.
    return largest == nullptr ? centre : middle(*largest);
}

std::vector<ScreenText> ScreenTexts(Device& device) {
    std::vector<ScreenText> texts;
    if (!device.user) return texts;
    std::vector<HWND> topLevel = device.user->topLevel;
    for (HWND handle : topLevel) Walk(handle, &texts);
    return texts;
}

std::string Describe(const ScreenText& text) {
    std::string quoted = Quote(text.text);
    Window* window = FindWindowRecord(text.window);
    // The window may have gone since the text was read; then only the quoted text is left to tell.
    if (window == nullptr) return quoted;
    std::string kind = ClassOf(*window);
    // Tested before the class names, so a title is called a caption whatever the class of its
    // window.
    if (text.caption) return quoted + " caption of " + kind;
    if (kind == "#32768") return quoted + " menu item " + std::to_string(text.item);
    if (kind == "menu_worker") return quoted + " soft key " + (text.item == 0 ? "left" : "right");
    if (kind == "HHTaskBar" || kind == "Tray") return quoted + " on the task bar";
    std::string described = quoted + " " + kind + " id=" + std::to_string(window->id);
    if (text.item >= 0) described += " item " + std::to_string(text.item);
    if (window->parent != nullptr)
        if (Window* top = FindWindowRecord(TopLevelOf(window->handle))) described += " in " + Quote(top->text);
    return described;
}

HWND WindowSeenAt(Device& device, POINT point) {
    if (!device.user) return nullptr;
    for (HWND handle : device.user->topLevel) {
        Window* window = FindWindowRecord(handle);
        // Disabled windows count here, unlike in the pen's search, since the question is what is
        // seen and not what takes a tap.
        if (!Shown(window) || !Contains(ScreenRect(*window), point)) continue;
        return DeepestSeenAt(handle, point);
    }
    return nullptr;
}

}  // namespace sim::user
