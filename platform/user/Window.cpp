// Window classes and windows: creation and destruction, the window tree and
// z-order, geometry, text, window longs and the default window procedure.
#include <algorithm>
#include <cstring>

#include "sim/Device.h"
#include "sim/Text.h"
#include "user/Painting.h"
#include "user/UserInternal.h"
#include "user/UserState.h"
#include "user/controls/Control.h"

namespace sim {

namespace user {

// Keeps the window classes and the window tree, and answers the Win32 calls that create, place,
// show, read and destroy windows. Records live in a map keyed by handle value, and parent, owner
// and sibling links are handles too. A message can run program code that destroys windows, so a
// record pointer held across one has to be looked up again by handle. Creation stores the record,
// sends WM_NCCREATE and WM_CREATE, then shows the window. Destruction marks the tree, sends
// WM_DESTROY from the top down, then WM_NCDESTROY from the bottom up, freeing records on the way.
UserState& State() { return *Dev().user; }

// The pointer stays good until Free erases the record from the map. Handle values only count
// upwards, so the handle of a freed window finds nothing rather than a newer window. Without a
// current device, or before its user state exists, the answer is null, where State() would
// dereference a null pointer.
Window* FindWindowRecord(HWND window) {
    Device* device = Device::Current();
    if (device == nullptr || !device->user) return nullptr;
    auto& windows = device->user->windows;
    auto found = windows.find(reinterpret_cast<uintptr_t>(window));
    return found == windows.end() ? nullptr : found->second.get();
}

std::string DescribeWindow(HWND handle) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) return "window=none title=\"\"";
    return "window=" + Narrow(window->windowClass->name) + " title=" + Quote(window->text);
}

std::string WindowLabel(HWND handle) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) return "none";
    return Narrow(window->windowClass->name) + "/" + Quote(window->text);
}

// The comparison is exact and looks at system classes alone, so a program's class of the same name
// does not stop the registration. Calling it again with a known name changes nothing, even when
// the procedure differs.
void EnsureSystemClass(const wchar_t* name, WNDPROC proc) {
    for (auto& windowClass : State().classes)
        if (windowClass->process == nullptr && windowClass->name == name) return;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = proc;
    windowClass.lpszClassName = name;
    RegisterSystemClass(windowClass);
}

int ScreenWidth() { return static_cast<int>(Dev().profile.Int("screen", "width", 240)); }
int ScreenHeight() { return static_cast<int>(Dev().profile.Int("screen", "height", 320)); }

// The frame's parts follow the device's metrics, so that a high-resolution
// screen has borders and captions of its own size.
Frame FrameOf(const Window& window) { return FrameOf(window.style, window.exStyle); }

// The parts add up from outside to inside. With a border of 1, a client edge of 2 and a caption of
// 24, left, right and bottom are 3 and top is 27.
Frame FrameOf(DWORD style, DWORD exStyle) {
    Frame frame;
    if (style & (WS_BORDER | WS_DLGFRAME)) frame.border = GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE) frame.edge = GetSystemMetrics(SM_CXEDGE);
    // WS_CAPTION is made of the bits of WS_BORDER and WS_DLGFRAME together. Testing for a non-zero
    // result would give a caption to a window that has just one of them, hence the comparison with
    // the whole mask.
    if ((style & WS_CAPTION) == WS_CAPTION) frame.caption = GetSystemMetrics(SM_CYCAPTION);
    frame.left = frame.right = frame.bottom = frame.border + frame.edge;
    frame.top = frame.left + frame.caption;
    return frame;
}

namespace {

// Takes a name or an atom, as Win32 does: a pointer value that fits 16 bits is an atom. A null
// name therefore becomes atom 0, which matches no class because atoms are handed out from 0xC000
// up. Names compare without regard to case.
std::shared_ptr<WindowClass> FindClass(Process* process, LPCWSTR name) {
    UserState& state = State();
    bool byAtom = IS_INTRESOURCE(name);
    ATOM atom = byAtom ? static_cast<ATOM>(reinterpret_cast<uintptr_t>(name)) : 0;
    auto matches = [&](const WindowClass& windowClass) {
        if (windowClass.unregistered) return false;
        return byAtom ? windowClass.atom == atom : SameNoCase(windowClass.name, name);
    };
    // The caller's own classes are searched before those of the system, so a program that
    // registers a name the system also uses gets its own class. Merging the two loops would make
    // the result depend on the order of registration.
    for (auto& windowClass : state.classes)
        if (windowClass->process == process && matches(*windowClass)) return windowClass;
    for (auto& windowClass : state.classes)
        if (windowClass->process == nullptr && matches(*windowClass)) return windowClass;
    return nullptr;
}

// The test for null matters because the system desktop has no thread, and the current thread can
// be null as well; two nulls must not count as the same thread.
bool SameThread(const Window& window) { return window.thread != nullptr && window.thread == Dev().CurrentThread(); }

// Climbs the parent links from `handle` until it meets `ancestor` or a window without a parent.
// Owner links are not followed, so a dialog is no descendant of the window that owns it.
bool IsSelfOrDescendant(HWND ancestor, HWND handle) {
    for (Window* window = FindWindowRecord(handle); window != nullptr; window = FindWindowRecord(window->parent)) {
        if (window->handle == ancestor) return true;
        if (window->parent == nullptr) break;
    }
    return false;
}

// Frees one window record: no messages. The caller has already taken care of
// its children, owned windows and activation.
void Free(Window& window, bool abandoned) {
    // Erasing the map entry comes last, since it may end the life of the record that `window`
    // refers to. The handle is copied at the start for the steps that need it.
    UserState& state = State();
    HWND handle = window.handle;
    // The account is filled before the timers and hot keys are released below; afterwards there
    // would be nothing left to count. An ordinary destruction leaves the account alone.
    if (abandoned && window.process != nullptr) {
        UserAccount& account = state.abandoned[window.process];
        ++account.windows;
        if (window.thread != nullptr && window.thread->user)
            for (const Timer& timer : window.thread->user->timers)
                if (timer.window == handle) ++account.timers;
        for (const HotKey& hotKey : state.hotKeys)
            if (hotKey.window == handle) ++account.hotKeys;
    }
    ReleaseWindowTimers(handle);
    ReleaseWindowHotKeys(handle, abandoned ? "thread-end" : "destroy");
    OnWindowGone(window);
    // Takes the window out of its thread's count of windows with an update region. If the record
    // went away while still counted, the count would stay one too high.
    if (window.invalid) PaintChanged(window, false);
    JournalWindow(window, "window-destroyed");
    UnlinkFromOrder(window);
    // The count of live windows is what UnregisterClassW checks, so it has to drop here for the
    // class to become removable.
    if (window.windowClass) --window.windowClass->windows;
    state.windows.erase(reinterpret_cast<uintptr_t>(handle));
}

// Frees children and owned windows before the window itself, without WM_DESTROY or WM_NCDESTROY.
// The child list is copied because freeing a child unlinks it from the parent's list during the
// loop. An owned window of another thread goes too, but is not counted as abandoned, since its own
// thread has not ended.
void FreeTree(HWND handle, bool abandoned) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) return;
    window->destroying = true;
    std::vector<HWND> children = window->children;
    for (HWND child : children) FreeTree(child, abandoned);
    // Owned windows go with their owner.
    for (HWND other : OwnedWindows(handle))
        if (Window* record = FindWindowRecord(other))
            FreeTree(other, abandoned && record->thread == window->thread);
    window = FindWindowRecord(handle);
    if (window != nullptr) Free(*window, abandoned);
}

// Marks the whole subtree before a message goes out. From then on CanActivate refuses these
// windows, and a DestroyWindow call on one of them from inside a handler returns FALSE instead of
// starting a second destruction.
void MarkDestroying(Window& window) {
    window.destroying = true;
    for (HWND child : window.children)
        if (Window* record = FindWindowRecord(child)) MarkDestroying(*record);
}

// WM_DESTROY reaches the parent first, while its children still exist, so a handler can still read
// their contents. The window is looked up again after the call, and the children are copied then,
// so the list reflects what the handler did.
void SendDestroy(HWND handle) {
    if (FindWindowRecord(handle) == nullptr) return;
    CallProcedure(handle, WM_DESTROY, 0, 0);
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) return;
    std::vector<HWND> children = window->children;
    for (HWND child : children) SendDestroy(child);
}

// Works from the bottom up: the children get WM_NCDESTROY and are freed before their parent gets
// its own. A window's record still exists while its procedure handles WM_NCDESTROY, and is freed
// directly afterwards.
void SendNcDestroyAndFree(HWND handle) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) return;
    std::vector<HWND> children = window->children;
    for (HWND child : children) SendNcDestroyAndFree(child);
    if (FindWindowRecord(handle) == nullptr) return;
    CallProcedure(handle, WM_NCDESTROY, 0, 0);
    if (Window* record = FindWindowRecord(handle)) Free(*record, false);
}

// WM_SIZE carries the client size, not the window size, packed as two 16-bit halves. The handler
// may move or destroy the window, so WM_MOVE reads the position from a fresh lookup.
void SendSizeAndMove(Window& window) {
    HWND handle = window.handle;
    RECT client = ClientRect(window);
    SendNotify(handle, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    if (Window* record = FindWindowRecord(handle))
        SendNotify(handle, WM_MOVE, 0, MAKELPARAM(record->rect.left, record->rect.top));
}

// Shows or hides a window; activation as ShowWindow's command asks.
BOOL Show(Window& window, bool visible, bool activate) {
    // Returns the visibility from before the call, as ShowWindow reports it. The style bit changes
    // first, so the WM_SHOWWINDOW handler already sees the new state.
    ExposureGuard exposure;
    HWND handle = window.handle;
    bool wasVisible = (window.style & WS_VISIBLE) != 0;
    if (visible != wasVisible) {
        if (visible) {
            window.style |= WS_VISIBLE;
        } else {
            window.style &= ~WS_VISIBLE;
            // Drops pending painting for the window and what lies in it, as a hidden window has
            // nothing to repaint.
            ValidateTree(window);
        }
        JournalWindow(window, visible ? "window-shown" : "window-hidden");
        SendNotify(handle, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
        Window* record = FindWindowRecord(handle);
        if (record == nullptr) return wasVisible;
        // The window's own style bit is not enough: a child shown inside a hidden parent still
        // cannot be seen, so nothing is invalidated until IsWindowVisible finds the whole chain of
        // parents visible.
        if (visible && IsWindowVisible(handle)) InvalidateTree(*record);
        // A hidden top-level window must not stay in the foreground or remain its thread's active
        // window. Child windows hold neither role and skip this.
        if (!visible && record->parent == nullptr) {
            UserState& state = State();
            if (state.foreground == handle) ActivateNext(handle);
            if (record->thread != nullptr && record->thread->user) {
                ThreadUserState& queue = *record->thread->user;
                if (queue.active == handle) queue.active = nullptr;
            }
        }
        if (!visible && record->thread != nullptr && record->thread->user) {
            ThreadUserState& queue = *record->thread->user;
            // Focus may sit on a control deep inside the hidden window, so the test covers
            // descendants as well. Without it, keys would go on reaching a control that cannot be
            // seen.
            if (queue.focus != nullptr && IsSelfOrDescendant(handle, queue.focus)) SetFocusOf(queue, nullptr);
        }
    }
    // Stands outside the test for a change on purpose of its result: showing an already visible
    // top-level window with activation still raises it and brings it to the foreground. SW_SHOWNA
    // and SW_SHOWNOACTIVATE pass `activate` as false and leave the order as it is.
    Window* record = FindWindowRecord(handle);
    if (visible && activate && record != nullptr && record->parent == nullptr) {
        LinkTop(*record);
        if (CanActivate(*record)) MakeForeground(handle);
    }
    return wasVisible ? TRUE : FALSE;
}

std::vector<WNDPROC>& ProcCookies() { return State().procCookies; }

constexpr LONG kProcCookieBase = 0x7E000000;

}  // namespace

// Window procedures do not fit a 32-bit window long on the host: the long
// holds a small number that stands for the procedure.
LONG CookieOf(WNDPROC proc) {
    // Null maps to 0 and a procedure seen before gets its old number again. The list grows only at
    // its end, so a number handed out keeps its meaning: the third distinct procedure is index 2
    // and yields 0x7E000002. Removing or sorting entries would make stored longs name other
    // procedures.
    if (proc == nullptr) return 0;
    auto& cookies = ProcCookies();
    auto found = std::find(cookies.begin(), cookies.end(), proc);
    if (found == cookies.end()) {
        cookies.push_back(proc);
        found = cookies.end() - 1;
    }
    return kProcCookieBase + static_cast<LONG>(found - cookies.begin());
}

// The inverse of CookieOf. With three procedures known, 0x7E000000 to 0x7E000002 are accepted and
// other values give null, which callers use to tell a number from something else.
WNDPROC ProcFromCookie(uintptr_t value) {
    auto& cookies = ProcCookies();
    if (value >= static_cast<uintptr_t>(kProcCookieBase) &&
        value < static_cast<uintptr_t>(kProcCookieBase) + cookies.size())
        return cookies[value - kProcCookieBase];
    return nullptr;
}

// Left and top are 0 by definition, so right and bottom are also width and height. A 240 by 320
// window with a border of 1 and a caption of 24 has a client area of 238 by 294. A window smaller
// than its frame gets 0 rather than a negative size.
RECT ClientRect(const Window& window) {
    Frame frame = FrameOf(window);
    RECT rect{0, 0, 0, 0};
    rect.right = std::max<LONG>(0, window.rect.right - window.rect.left - frame.left - frame.right);
    rect.bottom = std::max<LONG>(0, window.rect.bottom - window.rect.top - frame.top - frame.bottom);
    return rect;
}

// Works with ClientOrigin in turn, climbing one parent at a time until a top-level window, whose
// rectangle is already in screen coordinates. Example: a top-level window at 10,20 with a border
// of 1 and a caption of 24 has its client origin at 11,45, so a child stored at 5,5 lies at 16,50.
RECT ScreenRect(const Window& window) {
    RECT rect = window.rect;
    if (window.parent != nullptr) {
        if (Window* parent = FindWindowRecord(window.parent)) {
            POINT origin = ClientOrigin(*parent);
            rect.left += origin.x;
            rect.right += origin.x;
            rect.top += origin.y;
            rect.bottom += origin.y;
        }
    }
    return rect;
}

POINT ClientOrigin(const Window& window) {
    RECT screen = ScreenRect(window);
    Frame frame = FrameOf(window);
    return POINT{screen.left + frame.left, screen.top + frame.top};
}

// The flag and the thread's count of invalid windows change together, and a repeated call with the
// same value returns early. Setting `invalid` elsewhere without this function would put the count
// out of step.
void PaintChanged(Window& window, bool invalid) {
    if (window.invalid == invalid) return;
    window.invalid = invalid;
    if (window.thread != nullptr) QueueOf(*window.thread).invalidWindows += invalid ? 1 : -1;
}

// Follows parents, not owners, so a control in an owned dialog leads to the dialog. If a parent's
// record is gone, the last window found is the answer; an unknown handle gives null.
HWND TopLevelOf(HWND handle) {
    Window* window = FindWindowRecord(handle);
    while (window != nullptr && window->parent != nullptr) {
        Window* parent = FindWindowRecord(window->parent);
        if (parent == nullptr) break;
        window = parent;
    }
    return window == nullptr ? nullptr : window->handle;
}

// The `destroying` flag is what lets DestroyWindow give up the activation without it coming back
// to the window being destroyed or to its marked owner. The system desktop fails on its null
// thread.
bool CanActivate(const Window& window) {
    return window.thread != nullptr && !window.thread->finished && window.parent == nullptr && !window.destroying &&
           (window.style & WS_VISIBLE) && !(window.style & WS_DISABLED) && !(window.exStyle & WS_EX_NOACTIVATE);
}

// Copies the name and settings, so the caller's structure may go away afterwards. `process` stays
// null, which makes the class usable by every process; RegisterClassW relies on the new class
// being the last in the list and sets the owner there.
ATOM RegisterSystemClass(const WNDCLASSW& source) {
    UserState& state = State();
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = WideOf(source.lpszClassName);
    windowClass->atom = state.nextAtom++;
    windowClass->style = source.style;
    windowClass->proc = source.lpfnWndProc;
    windowClass->classExtraBytes = source.cbClsExtra;
    windowClass->windowExtraBytes = source.cbWndExtra;
    windowClass->instance = source.hInstance;
    windowClass->icon = source.hIcon;
    windowClass->cursor = source.hCursor;
    windowClass->background = source.hbrBackground;
    state.classes.push_back(windowClass);
    return windowClass->atom;
}

// Builds the record by hand, as no thread or procedure stands behind this window. Its class count
// is therefore set to 1 here, and the handle is not entered in the top-level list. The null thread
// makes DestroyWindow, ShowWindow and SetWindowPos refuse it.
void CreateSystemDesktop(Device& device) {
    UserState& state = *device.user;
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = L"Desktop";
    windowClass->atom = state.nextAtom++;
    windowClass->windows = 1;
    windowClass->process = reinterpret_cast<Process*>(&state);  // no program can find it by name
    state.classes.push_back(windowClass);
    auto window = std::make_shared<Window>();
    window->handle = reinterpret_cast<HWND>(state.nextWindow);
    state.nextWindow += 0x10;
    window->windowClass = windowClass;
    window->style = WS_VISIBLE;
    window->rect = RECT{0, 0, static_cast<LONG>(device.profile.Int("screen", "width", 240)),
                        static_cast<LONG>(device.profile.Int("screen", "height", 320))};
    state.windows[reinterpret_cast<uintptr_t>(window->handle)] = window;
    state.systemDesktop = window->handle;
}

void FreeSilently(HWND handle, bool abandoned) {
    ExposureGuard exposure;
    FreeTree(handle, abandoned);
}

// Adds to `*count` without resetting it, so the caller sets the starting value. Unregistered
// classes are removed but not counted. A window that still exists holds its class through a shared
// pointer, so erasing the list entry does not pull the class from under it.
void FreeClassesOf(Process& process, int* count) {
    auto& classes = State().classes;
    for (auto& windowClass : classes)
        if (windowClass->process == &process && !windowClass->unregistered) ++*count;
    classes.erase(std::remove_if(classes.begin(), classes.end(),
                                 [&](const std::shared_ptr<WindowClass>& c) { return c->process == &process; }),
                  classes.end());
}

bool IsDescendant(HWND ancestor, HWND handle) { return handle != ancestor && IsSelfOrDescendant(ancestor, handle); }

}  // namespace user
}  // namespace sim

using sim::Dev;
using sim::Window;
using sim::user::FindWindowRecord;
using sim::user::State;

// ---- classes ----

ATOM WINAPI RegisterClassW(const WNDCLASSW* source) {
    sim::Process& caller = sim::Caller();
    // The order of the tests matters: the name is dereferenced only after null and atom values,
    // which are not readable strings, have been ruled out.
    if (source == nullptr || source->lpszClassName == nullptr || IS_INTRESOURCE(source->lpszClassName) ||
        *source->lpszClassName == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    sim::UserState& state = State();
    // Only the caller's classes count as duplicates. Another process may use the same name, and so
    // may a program that wants its own version of a system class.
    for (auto& windowClass : state.classes)
        if (windowClass->process == &caller && !windowClass->unregistered &&
            sim::SameNoCase(windowClass->name, source->lpszClassName)) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    ATOM atom = sim::user::RegisterSystemClass(*source);
    state.classes.back()->process = &caller;
    return atom;
}

BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE) {
    sim::Process& caller = sim::Caller();
    sim::UserState& state = State();
    bool byAtom = IS_INTRESOURCE(className);
    // Searches the caller's classes alone, so a system class or one of another process is reported
    // as missing rather than removed. The instance argument plays no part.
    for (auto it = state.classes.begin(); it != state.classes.end(); ++it) {
        auto& windowClass = **it;
        if (windowClass.process != &caller || windowClass.unregistered) continue;
        bool match = byAtom ? windowClass.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(className))
                            : className != nullptr && sim::SameNoCase(windowClass.name, className);
        if (!match) continue;
        // A class with live windows stays registered. The count falls in Free, so the call
        // succeeds once the last window of the class has been freed.
        if (windowClass.windows > 0) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
        state.classes.erase(it);
        return TRUE;
    }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
}

int WINAPI GetClassNameW(HWND handle, LPWSTR className, int maxCount) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (className == nullptr || maxCount <= 0) return 0;
    const std::wstring& name = window->windowClass->name;
    // `maxCount` includes the closing zero. For the name "Button" and a buffer of 4, three
    // characters are copied and the fourth is the zero.
    int count = std::min<int>(static_cast<int>(name.size()), maxCount - 1);
    std::copy(name.begin(), name.begin() + count, className);
    className[count] = 0;
    return count;
}

// ---- creation and destruction ----

HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    sim::Device& device = Dev();
    sim::Process& caller = sim::Caller();
    sim::UserState& state = State();
    // Checks class, parent and style before anything is stored, so these failures leave no trace:
    // no handle is used up and no count changes.
    auto windowClass = sim::user::FindClass(&caller, className);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window* parentWindow = nullptr;
    if (parent != nullptr) {
        parentWindow = FindWindowRecord(parent);
        if (parentWindow == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    }
    if ((style & WS_CHILD) && parentWindow == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto window = std::make_shared<Window>();
    window->handle = reinterpret_cast<HWND>(state.nextWindow);
    state.nextWindow += 0x10;
    window->windowClass = windowClass;
    window->thread = device.CurrentThread();
    if (window->thread != nullptr) sim::user::QueueOf(*window->thread);  // a window's thread has a queue
    window->process = &caller;
    // The window begins hidden even when WS_VISIBLE was asked for. Show, called at the end, then
    // sees a real change and does the journaling, WM_SHOWWINDOW and invalidation; with the bit
    // already set it would skip them. The program still finds its original style in CREATESTRUCTW.
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    window->proc = windowClass->proc;
    window->instance = instance;
    window->extra.assign(static_cast<size_t>(std::max(0, windowClass->windowExtraBytes)), 0);
    if (windowName != nullptr && !IS_INTRESOURCE(windowName)) window->text = windowName;
    // One argument, two meanings: for a child `menu` is the control's id, for a top-level window a
    // menu. `parent` splits likewise. A child keeps the exact window, while an owner is lifted to
    // its top-level window, so passing a button as parent makes the window around it the owner.
    if (style & WS_CHILD) {
        window->parent = parent;
        window->id = static_cast<LONG>(reinterpret_cast<intptr_t>(menu));
    } else {
        window->menu = menu;
        if (parent != nullptr) window->owner = sim::user::TopLevelOf(parent);
        // The windows of a topmost owner are topmost, or they would sink below it.
        if (Window* owner = FindWindowRecord(window->owner); owner != nullptr && (owner->exStyle & WS_EX_TOPMOST))
            window->exStyle |= WS_EX_TOPMOST;
    }
    bool topLevel = !(style & WS_CHILD);
    // CW_USEDEFAULT in `x` also overrides `y`, and in `width` also `height`; the second value of
    // each pair is not examined by itself. A top-level window then fills the screen, a child gets
    // size 0.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = topLevel ? sim::user::ScreenWidth() : 0;
        height = topLevel ? sim::user::ScreenHeight() : 0;
    }
    window->rect = RECT{x, y, x + width, y + height};
    HWND handle = window->handle;
    // The record enters the map, the class count and the sibling order before the first message,
    // because the procedure may already use the handle during WM_NCCREATE. A new child goes to the
    // end of the list, the bottom of the z-order.
    state.windows[reinterpret_cast<uintptr_t>(handle)] = window;
    ++windowClass->windows;
    if (topLevel)
        sim::user::LinkTop(*window);
    else
        parentWindow->children.push_back(handle);

    CREATESTRUCTW create{};
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    // A zero answer refuses the window. WM_CREATE has not been sent yet, so the cleanup skips
    // WM_DESTROY and sends WM_NCDESTROY alone.
    if (sim::user::CallProcedure(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == 0) {
        sim::user::SendNcDestroyAndFree(handle);
        return nullptr;
    }
    // The procedure may have destroyed its own window while handling the message. This check
    // recurs after each step below, so the caller does not get a handle that is already dead.
    if (FindWindowRecord(handle) == nullptr) return nullptr;
    // Here -1 is the refusal and 0 means go on, the reverse of WM_NCCREATE. The window counts as
    // created by now, so it goes through the full DestroyWindow sequence.
    if (sim::user::CallProcedure(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    Window* created = FindWindowRecord(handle);
    if (created == nullptr) return nullptr;
    sim::user::SendSizeAndMove(*created);
    created = FindWindowRecord(handle);
    if (created == nullptr) return nullptr;
    if (style & WS_VISIBLE) sim::user::Show(*created, true, true);
    return FindWindowRecord(handle) == nullptr ? nullptr : handle;
}

BOOL WINAPI DestroyWindow(HWND handle) {
    Window* window = FindWindowRecord(handle);
    // The system desktop has no thread and is refused like an unknown handle. After that only the
    // thread that owns the window may destroy it, since its procedure is called directly on the
    // calling thread.
    if (window == nullptr || window->thread == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (window->thread != Dev().CurrentThread()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Ends a nested call, for example from a WM_DESTROY handler that destroys its own window
    // again; the outer call finishes the work.
    if (window->destroying) return FALSE;
    sim::user::ExposureGuard exposure;
    // Owned windows go first, each as a whole. The owner is marked already,
    // so that the activation they give up passes over it.
    window->destroying = true;
    for (HWND other : sim::user::OwnedWindows(handle)) {
        // An earlier pass of the loop may have taken this window along, hence the lookup. A window
        // of the same thread is destroyed in full. One of another thread cannot be, as
        // DestroyWindow would deny access, so it just loses its owner and lives on.
        Window* record = FindWindowRecord(other);
        if (record == nullptr) continue;
        if (record->thread == window->thread)
            DestroyWindow(other);
        else
            record->owner = nullptr;
    }
    // Handlers of the owned windows ran in the loop and may have led to this window's end. That is
    // the result the caller asked for, so it counts as success.
    window = FindWindowRecord(handle);
    if (window == nullptr) return TRUE;
    // The subtree is marked before the activation is given up, and that happens before WM_DESTROY,
    // so focus and activation have moved on by the time the handlers run.
    sim::user::MarkDestroying(*window);
    sim::user::DeactivateForDestroy(handle);
    sim::user::SendDestroy(handle);
    sim::user::SendNcDestroyAndFree(handle);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND handle) { return FindWindowRecord(handle) != nullptr ? TRUE : FALSE; }

// ---- showing and placing ----

BOOL WINAPI ShowWindow(HWND handle, int command) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr || window->thread == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    switch (command) {
    case SW_HIDE:
        return sim::user::Show(*window, false, false);
    case SW_SHOWNORMAL:
    case SW_SHOW:
    case SW_RESTORE:
    case SW_SHOWMAXIMIZED:
        return sim::user::Show(*window, true, true);
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        return sim::user::Show(*window, true, false);
    case SW_MINIMIZE: {
        // The device has no minimised state: the window goes behind the
        // others and gives up the activation.
        sim::user::ExposureGuard exposure;
        BOOL wasVisible = (window->style & WS_VISIBLE) ? TRUE : FALSE;
        if (window->parent == nullptr) {
            sim::user::LinkBottom(*window);
            if (State().foreground == handle) sim::user::ActivateNext(handle);
        }
        return wasVisible;
    }
    // An unsupported command is noted and changes nothing, and FALSE is returned whatever the
    // window's visibility.
    default:
        Dev().NoteUnmodelled("ShowWindow", "command " + std::to_string(command));
        return FALSE;
    }
}

BOOL WINAPI IsWindowVisible(HWND handle) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) return FALSE;
    // Visible means that the window and its whole chain of parents have WS_VISIBLE. Owners are not
    // considered, and neither is being covered by other windows.
    for (;;) {
        if (!(window->style & WS_VISIBLE)) return FALSE;
        if (window->parent == nullptr) return TRUE;
        window = FindWindowRecord(window->parent);
        if (window == nullptr) return FALSE;
    }
}

BOOL WINAPI EnableWindow(HWND handle, BOOL enable) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bool wasDisabled = (window->style & WS_DISABLED) != 0;
    // No change means no message. An enabled window with `enable` TRUE compares false with false
    // and returns FALSE, the earlier disabled state, which is also what the call returns after a
    // real change.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (enable) {
        window->style &= ~WS_DISABLED;
    } else {
        window->style |= WS_DISABLED;
        if (window->thread != nullptr && window->thread->user) {
            sim::ThreadUserState& queue = *window->thread->user;
            // A disabled window must not keep the keyboard, and neither must a control inside it,
            // so focus anywhere in the subtree is dropped before WM_ENABLE goes out.
            if (queue.focus != nullptr && sim::user::IsSelfOrDescendant(handle, queue.focus))
                sim::user::SetFocusOf(queue, nullptr);
        }
        if (State().capture == handle) State().capture = nullptr;
    }
    sim::user::SendNotify(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND handle) {
    Window* window = FindWindowRecord(handle);
    // Looks at the window's own bit; a control in a disabled dialog still reports that it is
    // enabled.
    return window != nullptr && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL WINAPI SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr || window->thread == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    sim::user::ExposureGuard exposure(!(flags & SWP_NOREDRAW));
    RECT before = window->rect;
    RECT rect = window->rect;
    // Moving keeps the size and sizing keeps the corner, so the flags combine freely. A rectangle
    // 10,20,110,70 moved to 0,0 with SWP_NOSIZE becomes 0,0,100,50. Negative sizes are taken as 0.
    if (!(flags & SWP_NOMOVE)) {
        LONG w = rect.right - rect.left, h = rect.bottom - rect.top;
        rect.left = x;
        rect.top = y;
        rect.right = x + w;
        rect.bottom = y + h;
    }
    if (!(flags & SWP_NOSIZE)) {
        rect.right = rect.left + std::max(0, width);
        rect.bottom = rect.top + std::max(0, height);
    }
    // Stored before the messages below, so handlers of WM_SIZE and WM_MOVE read the new geometry.
    // `moved` and `sized` compare real values: a call that repeats the current rectangle sends
    // neither.
    window->rect = rect;
    bool moved = before.left != rect.left || before.top != rect.top;
    bool sized = (before.right - before.left) != (rect.right - rect.left) ||
                 (before.bottom - before.top) != (rect.bottom - rect.top);
    if ((moved || sized) && IsWindowVisible(handle)) sim::user::JournalWindow(*window, "window-moved");
    if (!(flags & SWP_NOZORDER)) {
        // The special values are sorted out before LinkAfter, which expects a real window. Naming
        // the window itself as `insertAfter` leaves the order unchanged.
        if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
            sim::user::MakeTopmost(*window, insertAfter == HWND_TOPMOST);
        } else if (insertAfter == HWND_TOP) {
            sim::user::LinkTop(*window);
        } else if (insertAfter == HWND_BOTTOM) {
            sim::user::LinkBottom(*window);
        } else if (insertAfter != handle) {
            sim::user::LinkAfter(*window, insertAfter);
        }
    }
    if (sized) {
        RECT client = sim::user::ClientRect(*window);
        sim::user::SendNotify(handle, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    }
    if (moved && FindWindowRecord(handle) != nullptr)
        sim::user::SendNotify(handle, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
    window = FindWindowRecord(handle);
    if (window == nullptr) return TRUE;
    if ((sized || moved) && !(flags & SWP_NOREDRAW) && IsWindowVisible(handle)) sim::user::InvalidateTree(*window);
    bool activate = !(flags & SWP_NOACTIVATE);
    // Both calls pass false for activation, because the step below decides that by SWP_NOACTIVATE.
    if (flags & SWP_SHOWWINDOW) sim::user::Show(*window, true, false);
    if (flags & SWP_HIDEWINDOW) sim::user::Show(*window, false, false);
    window = FindWindowRecord(handle);
    // Activation needs the calling thread to own the window; placing a window of another thread
    // leaves the activation as it is.
    if (window != nullptr && activate && window->parent == nullptr && sim::user::CanActivate(*window) &&
        sim::user::SameThread(*window))
        SetActiveWindow(handle);
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(handle, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

// SWP_NOACTIVATE is not passed, so a top-level window of the calling thread that can be activated
// also becomes active.
BOOL WINAPI BringWindowToTop(HWND handle) { return SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL WINAPI GetWindowRect(HWND handle, LPRECT rect) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr || rect == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = sim::user::ScreenRect(*window);
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND handle, LPRECT rect) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr || rect == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = sim::user::ClientRect(*window);
    return TRUE;
}

// ---- text ----

BOOL WINAPI SetWindowTextW(HWND handle, LPCWSTR text) {
    if (FindWindowRecord(handle) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Goes through the window's procedure instead of writing the text here, so that a control or a
    // replaced procedure can react. DefWindowProcW stores the text when the message gets that far.
    return SendMessageW(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

// The text of a window of another thread is read directly, so that listing
// other programs' windows never waits for them.
int WINAPI GetWindowTextW(HWND handle, LPWSTR text, int maxCount) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (text == nullptr || maxCount <= 0) return 0;
    // On its own thread the window is asked by message, so a procedure that answers WM_GETTEXT
    // itself is respected. From another thread the stored text is copied, cut to leave room for
    // the zero: "Settings" with a buffer of 5 gives "Sett".
    if (sim::user::SameThread(*window))
        return static_cast<int>(
            sim::user::CallProcedure(handle, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
    int count = std::min<int>(static_cast<int>(window->text.size()), maxCount - 1);
    std::copy(window->text.begin(), window->text.begin() + count, text);
    text[count] = 0;
    return count;
}

int WINAPI GetWindowTextLengthW(HWND handle) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (sim::user::SameThread(*window))
        return static_cast<int>(sim::user::CallProcedure(handle, WM_GETTEXTLENGTH, 0, 0));
    return static_cast<int>(window->text.size());
}

// ---- window longs ----

LONG WINAPI GetWindowLongW(HWND handle, int index) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(window->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(window->exStyle);
    case GWL_WNDPROC:
        return sim::user::CookieOf(window->proc);
    case GWL_USERDATA:
        return window->userData;
    case GWL_ID:
        return window->id;
    default:
        break;
    }
    // Offsets from 0 up address the class's extra bytes, four at a time: with 8 bytes, 4 is the
    // last valid index. The negative test must come first, because -2 converted to size_t and
    // increased by 4 wraps round to 2 and would pass.
    if (index < 0 || static_cast<size_t>(index) + 4 > window->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    uint32_t value = 0;
    // The lowest byte comes first, matching SetWindowLongW: 0x12345678 lies in memory as 78 56 34
    // 12. Going byte by byte lets the offset be unaligned.
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(window->extra[index + i]) << (8 * i);
    return static_cast<LONG>(value);
}

LONG WINAPI SetWindowLongW(HWND handle, int index, LONG value) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Read before the switch changes anything, since the old value is the return value. For
    // GWL_WNDPROC it is the number from CookieOf, which a program can hand to CallWindowProcW to
    // reach the earlier procedure.
    LONG previous = GetWindowLongW(handle, index);
    switch (index) {
    case GWL_STYLE:
        window->style = static_cast<DWORD>(value);
        return previous;
    case GWL_EXSTYLE:
        window->exStyle = static_cast<DWORD>(value);
        return previous;
    case GWL_WNDPROC: {
        // The cast to an unsigned 32-bit value keeps a negative long from being sign-extended when
        // it widens to uintptr_t. A value that names no known procedure is refused and the old
        // procedure stays in place.
        WNDPROC proc = sim::user::ProcFromCookie(static_cast<uint32_t>(value));
        if (proc == nullptr) {
            Dev().NoteUnmodelled("SetWindowLongW", "GWL_WNDPROC with a value that names no procedure");
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        window->proc = proc;
        return previous;
    }
    case GWL_USERDATA:
        window->userData = value;
        return previous;
    case GWL_ID:
        window->id = value;
        return previous;
    default:
        break;
    }
    if (index < 0 || static_cast<size_t>(index) + 4 > window->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    for (int i = 0; i < 4; ++i) window->extra[index + i] = static_cast<BYTE>(static_cast<uint32_t>(value) >> (8 * i));
    return previous;
}

// ---- the window tree ----

HWND WINAPI GetParent(HWND handle) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // A child has a parent and no owner, a top-level window the reverse, so at most one of the two
    // is set. Null without an error means a top-level window without an owner.
    return window->parent != nullptr ? window->parent : window->owner;
}

HWND WINAPI GetWindow(HWND handle, UINT command) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (command == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
    if (command == GW_OWNER) return window->owner;
    // The system desktop is in no sibling list, so the commands that move among siblings have no
    // answer for it.
    if (handle == State().systemDesktop) return nullptr;
    const auto& list = sim::user::SiblingsOf(*window);
    auto self = std::find(list.begin(), list.end(), handle);
    if (self == list.end()) return nullptr;
    switch (command) {
    case GW_HWNDFIRST:
        return list.front();
    case GW_HWNDLAST:
        return list.back();
    // Lists run from top to bottom, so "next" is the window below and "previous" the one above.
    case GW_HWNDNEXT:
        return self + 1 == list.end() ? nullptr : *(self + 1);
    case GW_HWNDPREV:
        return self == list.begin() ? nullptr : *(self - 1);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

BOOL WINAPI IsChild(HWND parent, HWND handle) { return sim::user::IsDescendant(parent, handle) ? TRUE : FALSE; }

HWND WINAPI FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    sim::UserState& state = State();
    bool byAtom = className != nullptr && IS_INTRESOURCE(className);
    // Searches from the top of the z-order, so the uppermost of several matches wins. A null class
    // or title matches anything. Class names ignore case, titles must be equal to the letter, and
    // the stored text is compared without sending a message.
    for (HWND handle : state.topLevel) {
        Window* window = FindWindowRecord(handle);
        if (window == nullptr) continue;
        if (className != nullptr) {
            bool match = byAtom ? window->windowClass->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(className))
                                : sim::SameNoCase(window->windowClass->name, className);
            if (!match) continue;
        }
        if (windowName != nullptr && window->text != windowName) continue;
        return handle;
    }
    return nullptr;
}

BOOL WINAPI EnumWindows(WNDENUMPROC callback, LPARAM param) {
    if (callback == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Walks a copy, because the callback may create, destroy or reorder windows. Those destroyed
    // meanwhile are skipped, and those created meanwhile are not visited.
    std::vector<HWND> list = State().topLevel;
    for (HWND handle : list) {
        if (FindWindowRecord(handle) == nullptr) continue;
        if (!callback(handle, param)) return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetWindowThreadProcessId(HWND handle, LPDWORD processId) {
    Window* window = FindWindowRecord(handle);
    // The system desktop exists but has no thread: it gives 0 for both ids without an error, while
    // an unknown handle sets one.
    if (window == nullptr || window->thread == nullptr) {
        if (processId != nullptr) *processId = 0;
        if (window == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (processId != nullptr) *processId = window->process->id;
    return window->thread->id;
}

HWND WINAPI GetDesktopWindow() {
    sim::UserState& state = State();
    // A top-level window of this class takes precedence; the system desktop is the answer as long
    // as none is there.
    for (HWND handle : state.topLevel) {
        Window* window = FindWindowRecord(handle);
        if (window != nullptr && sim::SameNoCase(window->windowClass->name, L"DesktopExplorerWindow")) return handle;
    }
    return state.systemDesktop;
}

// ---- procedures ----

LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    // `proc` may be a number from GetWindowLongW cast to a pointer, or a real procedure. A known
    // number is turned into its procedure first; calling it as an address would crash. Other
    // values are called as they are.
    if (WNDPROC real = sim::user::ProcFromCookie(reinterpret_cast<uintptr_t>(proc))) proc = real;
    if (proc == nullptr) return 0;
    return proc(handle, message, wParam, lParam);
}

LRESULT WINAPI DefWindowProcW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) return 0;
    switch (message) {
    case WM_NCCREATE:
        // CreateWindowExW takes 0 as a refusal, so the default must be TRUE here. WM_CREATE can
        // use the common 0 below, because there only -1 refuses.
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    case WM_SETTEXT: {
        LPCWSTR text = reinterpret_cast<LPCWSTR>(lParam);
        // Copies the text, so the sender's buffer may change afterwards; null clears it. The two
        // steps below renew what shows the title: whatever follows the foreground window, and the
        // window's own caption.
        window->text = text == nullptr ? std::wstring() : std::wstring(text);
        if (State().foreground == handle) sim::user::ForegroundChanged();
        if ((window->style & WS_CAPTION) == WS_CAPTION) sim::user::InvalidateFrame(*window);
        return TRUE;
    }
    case WM_GETTEXT: {
        LPWSTR buffer = reinterpret_cast<LPWSTR>(lParam);
        if (buffer == nullptr || wParam == 0) return 0;
        // The size in `wParam` includes the closing zero, and the test for 0 above keeps the
        // subtraction from wrapping round. The result is the number of characters copied, without
        // the zero.
        size_t count = std::min(window->text.size(), static_cast<size_t>(wParam) - 1);
        std::copy(window->text.begin(), window->text.begin() + count, buffer);
        buffer[count] = 0;
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->text.size());
    case WM_GETICON:
    case WM_SETICON:
        return sim::user::WindowIconMessage(*window, message, wParam, lParam);
    case WM_ERASEBKGND:
        return sim::user::EraseBackground(*window, reinterpret_cast<HDC>(wParam));
    case WM_NCPAINT:
        sim::user::PaintFrame(*window);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(sim::user::DefaultControlColours(reinterpret_cast<HDC>(wParam), message));
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // The pair draws nothing of the program's, but BeginPaint clears the update region.
        // Without it the window would stay invalid and WM_PAINT would come again and again.
        BeginPaint(handle, &paint);
        EndPaint(handle, &paint);
        return 0;
    }
    default:
        return 0;
    }
}
