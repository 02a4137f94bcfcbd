// TrackPopupMenuEx: a pop-up menu on the screen until the person chooses an
// item or closes it. Like a message box it is modal: a loop on the calling
// thread runs that thread's messages meanwhile, except the person's keys and
// pen, which the menu takes. Each open level (the pop-up and the sub-menus
// opened from it) is a topmost window of the system's menu class that never
// takes the activation; the first holds the capture, so every touch of the
// pen reaches the menu wherever it lands.
//
// Keys: Up and Down move the highlight over the items (not the separators),
// round at the ends; Right or Enter on an item with a sub-menu opens it with
// its first item highlighted; Enter on another item chooses it; Left and
// Escape close the innermost sub-menu, Escape the menu itself at the top. On
// a Smartphone the digits choose the numbered items. The pen: a touch on an
// item highlights it and opens its sub-menu, lifting it on an item chooses
// it, a touch outside every level closes the menu (and goes nowhere else),
// and a touch on a scroll band scrolls by one item. Greyed items are
// highlighted but neither chosen nor opened. The menu also closes when its
// owner goes, when its thread loses the foreground and on WM_QUIT (which it
// posts again).
//
// Before a level shows, its owner is sent WM_INITMENUPOPUP (unless
// TPM_NONOTIFY); a choice is posted to the owner as WM_COMMAND, or with
// TPM_RETURNCMD returned instead.
#include <algorithm>

#include "device/DeviceInfo.h"
#include "sim/Device.h"
#include "sim/Text.h"
#include "user/MenuState.h"
#include "user/UserInternal.h"
#include "user/controls/Control.h"

namespace sim::user {

namespace {

constexpr const wchar_t* kMenuClass = L"#32768";
constexpr UINT kModelledFlags = TPM_LEFTBUTTON | TPM_RIGHTBUTTON | TPM_CENTERALIGN | TPM_RIGHTALIGN |
                                TPM_VCENTERALIGN | TPM_BOTTOMALIGN | TPM_VERTICAL | TPM_NONOTIFY | TPM_RETURNCMD;

std::vector<std::shared_ptr<MenuTracking>>& Open() { return Menus().tracking; }

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
           std::to_string(r.bottom - r.top);
}

struct Located {
    MenuTracking* tracking = nullptr;
    OpenMenu* level = nullptr;
};

Located LevelOfWindow(HWND window) {
    for (auto& tracking : Open())
        for (OpenMenu& level : tracking->levels)
            if (level.window == window) return Located{tracking.get(), &level};
    return {};
}

// An open level tells the items it shows: each row that is no separator,
// scrolled into sight, by its position in the menu.
struct MenuTexts : ControlRecord {
    void VisibleTexts(HWND window, std::vector<VisibleText>* texts) const override {
        Located found = LevelOfWindow(window);
        if (found.level == nullptr) return;
        const MenuObject* menu = FindMenu(found.level->menu);
        if (menu == nullptr) return;
        for (size_t i = 0; i < menu->items.size() && i < found.level->items.size(); ++i) {
            const RECT& row = found.level->items[i];
            const MenuItem& item = menu->items[i];
            if (item.Separator() || row.bottom <= row.top) continue;
            VisibleText text;
            text.text = ItemLabel(item.text);
            text.rect = row;
            text.item = static_cast<int>(i);
            text.enabled = !item.Grayed();
            texts->push_back(text);
        }
    }
};

LRESULT CALLBACK MenuWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) return 1;  // the picture covers the whole window
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    Located found = LevelOfWindow(window);
    if (found.level != nullptr)
        if (const MenuObject* menu = FindMenu(found.level->menu)) PaintMenu(dc, *menu, *found.level);
    EndPaint(window, &paint);
    return 0;
}

// Measures with the screen's DC: the menu's windows draw in the same default font.
template <class Fn>
auto Measuring(Fn fn) {
    HDC dc = GetDC(nullptr);
    auto result = fn(dc);
    if (dc != nullptr) ReleaseDC(nullptr, dc);
    return result;
}

void Relayout(OpenMenu& level) {
    const MenuObject* menu = FindMenu(level.menu);
    if (menu == nullptr) return;
    Measuring([&](HDC dc) {
        LayOutMenu(dc, *menu, level);
        return 0;
    });
    if (level.selected >= static_cast<int>(menu->items.size())) level.selected = -1;
    if (level.window != nullptr) InvalidateRect(level.window, nullptr, FALSE);
}

bool Selectable(const MenuObject& menu, int index) {
    return index >= 0 && static_cast<size_t>(index) < menu.items.size() && !menu.items[static_cast<size_t>(index)].Separator();
}

// The next item that is no separator, `step` away (round at the ends); -1 when there is none.
int Step(const MenuObject& menu, int from, int step) {
    int count = static_cast<int>(menu.items.size());
    if (count == 0) return -1;
    int index = from;
    if (from < 0) index = step > 0 ? -1 : count;
    for (int i = 0; i < count; ++i) {
        index = ((index + step) % count + count) % count;
        if (Selectable(menu, index)) return index;
    }
    return -1;
}

void Scroll(OpenMenu& level, int first) {
    level.first = first;
    Relayout(level);
}

// Brings the highlighted item into the part of a scrolling menu that shows.
void EnsureVisible(OpenMenu& level) {
    if (!level.scrolls || level.selected < 0) return;
    const MenuObject* menu = FindMenu(level.menu);
    if (menu == nullptr) return;
    if (level.selected < level.first) {
        Scroll(level, level.selected);
        return;
    }
    while (level.first < level.selected && (level.items[static_cast<size_t>(level.selected)].bottom == 0))
        Scroll(level, level.first + 1);
}

void Select(OpenMenu& level, int index) {
    if (level.selected == index) return;
    level.selected = index;
    EnsureVisible(level);
    if (level.window != nullptr) InvalidateRect(level.window, nullptr, FALSE);
}

void CloseFrom(MenuTracking& tracking, size_t depth) {
    while (tracking.levels.size() > depth) {
        HWND window = tracking.levels.back().window;
        tracking.levels.pop_back();
        if (window != nullptr && FindWindowRecord(window) != nullptr) DestroyWindow(window);
    }
}

// Where a level of this size goes: the first at the asked point and
// alignment, a sub-menu beside its item; within the menu's part of the
// screen, and scrolling when it is taller than that part.
RECT Place(MenuTracking& tracking, SIZE size, const OpenMenu* parent, const RECT* parentItem) {
    const MenuRequest& request = tracking.request;
    device::ScreenSize screen = device::Screen(Dev());
    int screenWidth = screen.width;
    int width = std::min<int>(size.cx, screenWidth), height = size.cy;
    int left = 0, top = 0;
    if (parent == nullptr) {
        UINT flags = request.flags;
        left = request.at.x - ((flags & TPM_RIGHTALIGN) ? width : (flags & TPM_CENTERALIGN) ? width / 2 : 0);
        top = request.at.y - ((flags & TPM_BOTTOMALIGN) ? height : (flags & TPM_VCENTERALIGN) ? height / 2 : 0);
        RECT area = {0, device::TaskBarHeight(Dev()), screenWidth, screen.height};
        RECT wanted = {left, top, left + width, top + height};
        if (request.exclude && Overlap(wanted, request.excluded)) {
            if (flags & TPM_VERTICAL) {
                bool above = request.excluded.top - area.top >= area.bottom - request.excluded.bottom;
                top = above ? request.excluded.top - height : request.excluded.bottom;
            } else {
                left = request.excluded.right + width <= screenWidth ? request.excluded.right : request.excluded.left - width;
            }
        }
        // Beside the excluded part the menu has the screen above it or below it.
        if (request.exclude && request.excluded.left < left + width && left < request.excluded.right) {
            if (request.excluded.top >= top)
                area.bottom = std::min(area.bottom, request.excluded.top);
            else
                area.top = std::max(area.top, request.excluded.bottom);
        }
        tracking.area = area;
    } else {
        int border = 1;
        left = parent->rect.right - border;
        if (left + width > screenWidth) left = parent->rect.left - width + border;
        // Room on neither side: over the menu, against the screen's edge on
        // the side with more room, so that its item still shows at the other.
        if (left < 0) left = parent->rect.left >= screenWidth - parent->rect.right ? 0 : screenWidth - width;
        top = parent->rect.top + parentItem->top - border;
    }
    const RECT& area = tracking.area;
    height = std::min<int>(height, area.bottom - area.top);
    if (top + height > area.bottom) top = area.bottom - height;
    if (top < area.top) top = area.top;
    if (left + width > screenWidth) left = screenWidth - width;
    if (left < 0) left = 0;
    return RECT{left, top, left + width, top + height};
}

// Opens a level: the first, or the sub-menu of the item at `position` of
// the innermost level. False when the menu is gone or has nothing to show.
bool OpenLevel(MenuTracking& tracking, HMENU handle, int position, bool selectFirst) {
    const MenuRequest& request = tracking.request;
    if (!(request.flags & TPM_NONOTIFY))
        SendMessageW(request.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(handle), MAKELPARAM(position, FALSE));
    if (tracking.done) return false;
    const MenuObject* menu = FindMenu(handle);
    if (menu == nullptr || menu->items.empty()) return false;
    const OpenMenu* parent = tracking.levels.empty() ? nullptr : &tracking.levels.back();
    RECT parentItem{};
    if (parent != nullptr) {
        if (position < 0 || static_cast<size_t>(position) >= parent->items.size()) return false;
        parentItem = parent->items[static_cast<size_t>(position)];
    }
    OpenMenu level;
    level.menu = handle;
    SIZE size = Measuring([&](HDC dc) { return MenuSize(dc, *menu); });
    level.rect = Place(tracking, size, parent, parent != nullptr ? &parentItem : nullptr);
    Measuring([&](HDC dc) {
        LayOutMenu(dc, *menu, level);
        return 0;
    });
    if (selectFirst) level.selected = Step(*menu, -1, 1);
    EnsureSystemClass(kMenuClass, &MenuWindowProc);
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kMenuClass, L"", WS_POPUP, level.rect.left,
                                  level.rect.top, level.rect.right - level.rect.left,
                                  level.rect.bottom - level.rect.top, request.owner, nullptr, nullptr, nullptr);
    if (window == nullptr) return false;
    AttachControl<MenuTexts>(window);
    level.window = window;
    tracking.levels.push_back(level);
    EnsureVisible(tracking.levels.back());
    Dev().Log("menu-open", "owner=" + WindowLabel(request.owner) + " menu=" + Hex(reinterpret_cast<uintptr_t>(handle), 8) +
                               " level=" + std::to_string(tracking.levels.size() - 1) +
                               " items=" + std::to_string(menu->items.size()) + " rect=" + RectText(level.rect));
    ShowWindow(window, SW_SHOWNA);
    if (tracking.levels.size() == 1) SetCapture(window);
    return true;
}

void Cancel(MenuTracking& tracking, const char* why) {
    if (tracking.done) return;
    tracking.done = true;
    tracking.endedBy = why;
}

void Choose(MenuTracking& tracking, const MenuItem& item) {
    if (tracking.done) return;
    tracking.done = true;
    tracking.chose = true;
    tracking.chosen = item.id;
    Dev().Log("menu-choose", "owner=" + WindowLabel(tracking.request.owner) + " id=" + std::to_string(item.id) +
                                 " text=" + Quote(WithoutPrefixes(item.text)));
}

// Acts on an item of the innermost level: opens its sub-menu or chooses it.
void Activate(MenuTracking& tracking, int index, bool byKey) {
    OpenMenu& level = tracking.levels.back();
    const MenuObject* menu = FindMenu(level.menu);
    if (menu == nullptr || !Selectable(*menu, index)) return;
    const MenuItem& item = menu->items[static_cast<size_t>(index)];
    if (item.Grayed()) return;
    if (item.subMenu != nullptr) {
        OpenLevel(tracking, item.subMenu, index, byKey);
        return;
    }
    Choose(tracking, item);
}

// The Smartphone's numbered item for a digit key, or -1.
int ItemOfDigit(const MenuObject& menu, int digit) {
    int wanted = digit == 0 ? 10 : digit, number = 0;
    for (size_t i = 0; i < menu.items.size(); ++i) {
        if (menu.items[i].Separator()) continue;
        if (++number == wanted) return static_cast<int>(i);
    }
    return -1;
}

void OnKey(MenuTracking& tracking, WPARAM key) {
    OpenMenu& level = tracking.levels.back();
    const MenuObject* menu = FindMenu(level.menu);
    if (menu == nullptr) return Cancel(tracking, "menu-gone");
    switch (key) {
        case VK_DOWN:
        case VK_UP:
            Select(level, Step(*menu, level.selected, key == VK_DOWN ? 1 : -1));
            return;
        case VK_RIGHT:
            if (Selectable(*menu, level.selected) && menu->items[static_cast<size_t>(level.selected)].subMenu != nullptr)
                Activate(tracking, level.selected, true);
            return;
        case VK_RETURN:
            Activate(tracking, level.selected, true);
            return;
        case VK_LEFT:
            if (tracking.levels.size() > 1) CloseFrom(tracking, tracking.levels.size() - 1);
            return;
        case VK_ESCAPE:
            if (tracking.levels.size() > 1)
                CloseFrom(tracking, tracking.levels.size() - 1);
            else
                Cancel(tracking, "escape");
            return;
        default:
            break;
    }
    if (key >= '0' && key <= '9' && device::IsSmartphone(Dev())) {
        int index = ItemOfDigit(*menu, static_cast<int>(key - '0'));
        if (index < 0) return;
        Select(level, index);
        Activate(tracking, index, true);
    }
}

// The innermost level under a point of the screen, and the item there: -1
// on its frame, -2 and -3 on the upper and the lower band of a scrolling one.
struct Hit {
    int level = -1;
    int item = -1;
};

Hit HitTest(const MenuTracking& tracking, POINT at) {
    for (int depth = static_cast<int>(tracking.levels.size()) - 1; depth >= 0; --depth) {
        const OpenMenu& level = tracking.levels[static_cast<size_t>(depth)];
        if (!Inside(level.rect, at)) continue;
        POINT inside = {at.x - level.rect.left, at.y - level.rect.top};
        for (size_t i = 0; i < level.items.size(); ++i)
            if (Inside(level.items[i], inside)) return Hit{depth, static_cast<int>(i)};
        if (level.scrolls) {
            int middle = (level.rect.bottom - level.rect.top) / 2;
            return Hit{depth, inside.y < middle ? -2 : -3};
        }
        return Hit{depth, -1};
    }
    return {};
}

void OnPen(MenuTracking& tracking, UINT message, POINT at) {
    Hit hit = HitTest(tracking, at);
    if (message == WM_LBUTTONDOWN && hit.level < 0) return Cancel(tracking, "pen");
    if (message == WM_LBUTTONDOWN) tracking.penOnMenu = true;
    if (message == WM_LBUTTONUP) {
        bool wentDownHere = tracking.penOnMenu;
        tracking.penOnMenu = false;
        if (!wentDownHere) return;
    } else if (message == WM_MOUSEMOVE && !tracking.penOnMenu) {
        return;
    }
    if (hit.level < 0) return;
    if (message == WM_LBUTTONDOWN) {
        tracking.penLevel = hit.level;
        CloseFrom(tracking, static_cast<size_t>(hit.level) + 1);
        OpenMenu& level = tracking.levels.back();
        if (hit.item == -2 || hit.item == -3) {
            const MenuObject* menu = FindMenu(level.menu);
            int last = menu == nullptr ? 0 : static_cast<int>(menu->items.size()) - level.shown;
            Scroll(level, std::clamp(level.first + (hit.item == -2 ? -1 : 1), 0, std::max(0, last)));
            return;
        }
        if (hit.item < 0) return;
        Select(level, hit.item);
        const MenuObject* menu = FindMenu(level.menu);
        if (menu != nullptr && Selectable(*menu, hit.item) && menu->items[static_cast<size_t>(hit.item)].subMenu != nullptr)
            Activate(tracking, hit.item, false);
        return;
    }
    if (static_cast<size_t>(hit.level) + 1 != tracking.levels.size() || hit.item < 0) return;
    OpenMenu& level = tracking.levels.back();
    if (message == WM_MOUSEMOVE) {
        tracking.penLevel = hit.level;
        Select(level, hit.item);
        return;
    }
    if (hit.level > tracking.penLevel) return;
    const MenuObject* menu = FindMenu(level.menu);
    if (menu == nullptr || !Selectable(*menu, hit.item) || menu->items[static_cast<size_t>(hit.item)].subMenu != nullptr)
        return;
    Select(level, hit.item);
    Activate(tracking, hit.item, false);
}

bool IsKey(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }
bool IsPen(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

HWND ForegroundThreadWindow(const MenuTracking& tracking) {
    Window* foreground = FindWindowRecord(State().foreground);
    return foreground != nullptr && foreground->thread == tracking.thread ? foreground->handle : nullptr;
}

void RunLoop(MenuTracking& tracking) {
    ThreadUserState& queue = QueueOf(*tracking.thread);
    Filter everything;
    while (!tracking.done) {
        RunSentMessages(queue);
        if (tracking.done) break;
        if (FindWindowRecord(tracking.request.owner) == nullptr) return Cancel(tracking, "owner-gone");
        if (tracking.levels.empty()) return Cancel(tracking, "menu-gone");
        if (tracking.hadForeground && ForegroundThreadWindow(tracking) == nullptr) return Cancel(tracking, "foreground");
        MSG message;
        if (!TakeMessage(queue, everything, true, &message)) {
            WaitForMessages(queue);
            continue;
        }
        if (message.message == WM_QUIT) {
            // The menu closes and hands the quit on to the thread's own loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            return Cancel(tracking, "quit");
        }
        if (tracking.request.watch) {
            MenuRequest::Verdict verdict = tracking.request.watch(message);
            if (verdict == MenuRequest::Verdict::CancelAndKeep)
                PostInternal(*tracking.thread, message.hwnd, message.message, message.wParam, message.lParam);
            if (verdict != MenuRequest::Verdict::Pass) return Cancel(tracking, "softkey");
        }
        if (IsKey(message.message)) {
            if (message.message == WM_KEYDOWN) OnKey(tracking, message.wParam);
            continue;
        }
        if (IsPen(message.message)) {
            Window* window = FindWindowRecord(message.hwnd);
            if (window == nullptr) continue;
            POINT origin = ClientOrigin(*window);
            POINT at = {origin.x + static_cast<short>(LOWORD(message.lParam)),
                        origin.y + static_cast<short>(HIWORD(message.lParam))};
            OnPen(tracking, message.message, at);
            continue;
        }
        DispatchMessageW(&message);
    }
}

struct Registration {
    std::shared_ptr<MenuTracking> tracking;
    ~Registration() {
        auto& open = Open();
        open.erase(std::remove(open.begin(), open.end(), tracking), open.end());
    }
};

}  // namespace

void MenuChanged(HMENU menu) {
    if (!State().menus) return;
    for (auto& tracking : Open())
        for (OpenMenu& level : tracking->levels)
            if (level.menu == menu) Relayout(level);
}

UINT TrackMenu(const MenuRequest& request, bool* ok) {
    Device& device = Dev();
    *ok = false;
    Window* owner = FindWindowRecord(request.owner);
    if (owner == nullptr || owner->thread != device.CurrentThread()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (FindMenu(request.menu) == nullptr) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return 0;
    }
    for (auto& open : Open())
        if (open->thread == device.CurrentThread()) {
            SetLastError(ERROR_INVALID_PARAMETER);  // one menu at a time on a thread
            return 0;
        }
    auto tracking = std::make_shared<MenuTracking>();
    tracking->request = request;
    tracking->thread = device.CurrentThread();
    Registration registration{tracking};
    Open().push_back(tracking);
    tracking->hadForeground = ForegroundThreadWindow(*tracking) != nullptr;
    if (!OpenLevel(*tracking, request.menu, request.position, request.selectFirst || device::IsSmartphone(device))) {
        CloseFrom(*tracking, 0);
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    *ok = true;
    RunLoop(*tracking);
    // The capture goes with the first level's window.
    CloseFrom(*tracking, 0);
    if (!tracking->chose) {
        device.Log("menu-cancel", "owner=" + WindowLabel(request.owner) + " by=" + tracking->endedBy);
        return 0;
    }
    if (!(request.flags & TPM_RETURNCMD) && FindWindowRecord(request.owner) != nullptr)
        PostMessageW(request.owner, WM_COMMAND, MAKEWPARAM(tracking->chosen, 0), 0);
    return tracking->chosen;
}

std::vector<ShownMenuItem> ShownMenuItems(Device& device) {
    std::vector<ShownMenuItem> shown;
    if (!device.user || !device.user->menus) return shown;
    for (auto& tracking : device.user->menus->tracking)
        for (size_t depth = 0; depth < tracking->levels.size(); ++depth) {
            const OpenMenu& level = tracking->levels[depth];
            auto found = device.user->menus->menus.find(reinterpret_cast<uintptr_t>(level.menu));
            if (found == device.user->menus->menus.end()) continue;
            const MenuObject& menu = found->second;
            for (size_t i = 0; i < menu.items.size() && i < level.items.size(); ++i) {
                const RECT& row = level.items[i];
                if (row.bottom <= row.top) continue;
                const MenuItem& item = menu.items[i];
                ShownMenuItem entry;
                entry.level = static_cast<int>(depth);
                entry.window = level.window;
                entry.position = static_cast<int>(i);
                entry.text = WithoutPrefixes(item.text);
                entry.rect = RECT{level.rect.left + row.left, level.rect.top + row.top, level.rect.left + row.right,
                                  level.rect.top + row.bottom};
                entry.separator = item.Separator();
                entry.grayed = item.Grayed();
                entry.checked = (item.state & MFS_CHECKED) != 0;
                entry.radio = (item.type & MFT_RADIOCHECK) != 0;
                entry.popup = item.subMenu != nullptr;
                entry.highlighted = level.selected == static_cast<int>(i);
                shown.push_back(entry);
            }
        }
    return shown;
}

}  // namespace sim::user

BOOL WINAPI TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
    sim::Device& device = sim::Dev();
    if (flags & ~sim::user::kModelledFlags) device.NoteUnmodelled("TrackPopupMenuEx", "flags " + sim::Hex(flags, 8));
    sim::MenuRequest request;
    request.menu = menu;
    request.flags = flags;
    request.at = POINT{x, y};
    request.owner = owner;
    if (params != nullptr) {
        if (params->cbSize < sizeof(TPMPARAMS)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        request.exclude = true;
        request.excluded = params->rcExclude;
    }
    bool ok = false;
    UINT chosen = sim::user::TrackMenu(request, &ok);
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    return ok ? TRUE : FALSE;
}
