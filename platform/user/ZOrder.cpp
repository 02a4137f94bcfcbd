// Z-order: children in their parent's list, top-level windows in one list
// for the whole device, top first. Topmost windows lead the top-level list.
//
// An owned window stays above its owner. Rather than each caller keeping that
// in mind, every change of the top-level order ends by putting the list right:
// an owned window that ended up below its owner goes directly above it. So an
// owner brought to the front takes its owned windows along, still above it,
// and an owned window sent to the back stops just above its owner. The windows
// owned by a topmost window are topmost too, so the rule never crosses the
// band of topmost windows.
#include <algorithm>

#include "user/UserInternal.h"
#include "user/UserState.h"

namespace sim::user {

namespace {

bool IsTopmost(HWND handle) {
    Window* window = FindWindowRecord(handle);
    return window != nullptr && (window->exStyle & WS_EX_TOPMOST);
}

void Unlink(Window& window) {
    auto& list = SiblingsOf(window);
    list.erase(std::remove(list.begin(), list.end(), window.handle), list.end());
}

// Moves the first owned window found below its owner directly above it.
bool RaiseOneOwnedWindow(std::vector<HWND>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        Window* window = FindWindowRecord(list[i]);
        if (window == nullptr || window->owner == nullptr) continue;
        auto self = list.begin() + static_cast<std::ptrdiff_t>(i);
        auto owner = std::find(list.begin(), self, window->owner);
        if (owner == self) continue;  // the owner is below it, or gone
        HWND handle = *self;
        list.erase(self);
        list.insert(owner, handle);
        return true;
    }
    return false;
}

// Restores the order's two rules after a change: topmost windows first (a
// window that lost the style leaves their band at its top), each owned window
// above its owner. Relative order is kept wherever the rules allow.
void PutTopLevelRight() {
    auto& list = State().topLevel;
    std::stable_partition(list.begin(), list.end(), IsTopmost);
    // Owners are older than the windows they own, so there is no cycle and
    // every move leaves fewer windows below their owners.
    while (RaiseOneOwnedWindow(list)) {
    }
}

void Settled(Window& window) {
    if (window.parent == nullptr) PutTopLevelRight();
}

HWND RootOwner(HWND handle) {
    Window* window = FindWindowRecord(handle);
    while (window != nullptr && FindWindowRecord(window->owner) != nullptr) window = FindWindowRecord(window->owner);
    return window == nullptr ? nullptr : window->handle;
}

void SetTopmost(HWND handle, bool topmost) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) return;
    if (topmost)
        window->exStyle |= WS_EX_TOPMOST;
    else
        window->exStyle &= ~WS_EX_TOPMOST;
    for (HWND owned : OwnedWindows(handle)) SetTopmost(owned, topmost);
}

}  // namespace

std::vector<HWND>& SiblingsOf(Window& window) {
    if (window.parent != nullptr) {
        Window* parent = FindWindowRecord(window.parent);
        if (parent != nullptr) return parent->children;
    }
    return State().topLevel;
}

std::vector<HWND> OwnedWindows(HWND owner) {
    std::vector<HWND> owned;
    for (HWND other : State().topLevel)
        if (Window* record = FindWindowRecord(other); record != nullptr && record->owner == owner)
            owned.push_back(other);
    return owned;
}

void LinkTop(Window& window) {
    Unlink(window);
    auto& list = SiblingsOf(window);
    if (window.parent != nullptr || (window.exStyle & WS_EX_TOPMOST)) {
        list.insert(list.begin(), window.handle);
    } else {
        auto place = std::find_if(list.begin(), list.end(), [](HWND other) { return !IsTopmost(other); });
        list.insert(place, window.handle);
    }
    Settled(window);
}

// A topmost window sent to the back gives up the style, and with it the
// windows it belongs with.
void LinkBottom(Window& window) {
    Unlink(window);
    if (window.exStyle & WS_EX_TOPMOST) SetTopmost(RootOwner(window.handle), false);
    SiblingsOf(window).push_back(window.handle);
    Settled(window);
}

void LinkAfter(Window& window, HWND after) {
    Unlink(window);
    auto& list = SiblingsOf(window);
    auto place = std::find(list.begin(), list.end(), after);
    if (place == list.end()) {
        LinkTop(window);
        return;
    }
    list.insert(place + 1, window.handle);
    Settled(window);
}

void UnlinkFromOrder(Window& window) { Unlink(window); }

// Made topmost, a window takes the windows it owns along; made an ordinary
// window again, so do its owners, so that an owned window never sinks below
// a topmost owner.
void MakeTopmost(Window& window, bool topmost) {
    SetTopmost(topmost ? window.handle : RootOwner(window.handle), topmost);
    LinkTop(window);
}

}  // namespace sim::user
