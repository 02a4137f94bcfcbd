// SHCreateMenuBar and the menu bar's window, of the system's class
// "menu_worker": a popup across the bottom of the screen, owned by the
// window it serves and in that window's thread, that never takes the
// activation. Its two soft keys are its first and second button. A button
// with a pop-up opens it above the bar (the left one from the left edge, the
// right one from the right edge), its choice posted to the owner as
// WM_COMMAND; a command button sends WM_COMMAND (the bar as lParam) at once.
// The soft key pressed again, or the other one, closes the open pop-up (the
// other then opens its own). On a Pocket PC the pen does the same on the
// bar, and unless the bar was made with SHCMBF_HIDESIPBUTTON its middle is
// the input panel's button, which raises and lowers the panel.
#include <algorithm>

#include "device/DeviceInfo.h"
#include "device/ScreenPaint.h"
#include "gdi/ProgramResources.h"
#include "shell/InputPanel.h"
#include "shell/MenuBar.h"
#include "shell/ShellServices.h"
#include "sim/Device.h"
#include "sim/Text.h"
#include "user/MenuState.h"
#include "user/UserInternal.h"
#include "user/controls/Control.h"

namespace sim::shell {

namespace {

constexpr const wchar_t* kBarClass = L"menu_worker";
// The shell's word to a bar that a soft key was pressed: wParam 0 the left, 1 the right.
constexpr UINT kSoftKeyMessage = WM_APP + 0x3E01;
constexpr DWORD kModelledFlags = SHCMBF_EMPTYBAR | SHCMBF_HIDDEN | SHCMBF_HIDESIPBUTTON;

// The bars by the value of their window handle. An entry is added once the window exists and
// erased in its WM_DESTROY.
std::map<uintptr_t, std::shared_ptr<MenuBar>>& Bars(Device& device) { return Services(device).menuBars; }

// Hands out a shared reference rather than a plain pointer, so a bar whose window is destroyed
// while one of its messages is being handled lives until that handling returns.
std::shared_ptr<MenuBar> BarOf(HWND window) {
    auto& bars = Bars(Dev());
    auto found = bars.find(reinterpret_cast<uintptr_t>(window));
    return found == bars.end() ? nullptr : found->second;
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

bool InputPanelButton(const MenuBar& bar) {
    return !(bar.flags & SHCMBF_HIDESIPBUTTON) && HasInputPanel(Dev());
}

// The button a soft key (or a half of the bar) stands for: the first for the
// left, the second for the right.
int ButtonOfKey(const MenuBar& bar, int key) {
    // Any key but 0 counts as the right one, so callers must sort out -1 beforehand. With one
    // button, key 0 gives 0 and key 1 gives -1; a third button is reached by no key, only by the
    // toolbar messages.
    int index = key == 0 ? 0 : 1;
    return index < static_cast<int>(bar.buttons.size()) ? index : -1;
}

RECT BarRect() {
    Device& device = Dev();
    device::ScreenSize screen = device::Screen(device);
    int height = device::MenuBarHeight(device);
    return RECT{0, screen.height - height, screen.width, screen.height};
}

// Shows a button's pop-up and returns when the tracking ends. The bar's `open` holds the button's
// index for that time, which makes Paint draw it pressed. The caller must hold its own reference
// to the bar, as the window can go away while the pop-up is open.
void OpenPopUp(const std::shared_ptr<MenuBar>& bar, int index, int key, bool byKey) {
    RECT place = BarRect();
    // The window's actual rectangle is preferred; the computed one serves only when the window has
    // no record.
    if (Window* window = user::FindWindowRecord(bar->window)) place = window->rect;
    bar->open = index;
    InvalidateRect(bar->window, nullptr, FALSE);
    MenuRequest request;
    request.menu = bar->buttons[static_cast<size_t>(index)].subMenu;
    // Bottom alignment at the bar's top edge makes the pop-up grow upwards. The left key pins its
    // left edge to the bar's left, the right key its right edge to the bar's right.
    request.flags = TPM_BOTTOMALIGN | TPM_VERTICAL | (key == 0 ? TPM_LEFTALIGN : TPM_RIGHTALIGN);
    request.at = POINT{key == 0 ? place.left : place.right, place.top};
    request.owner = bar->parent;
    request.exclude = true;
    request.excluded = place;
    request.selectFirst = byKey;
    request.position = index;
    // The handle is copied so that the watch function needs nothing of the bar itself.
    HWND barWindow = bar->window;
    request.watch = [barWindow, key](const MSG& message) {
        if (message.hwnd != barWindow || message.message != kSoftKeyMessage) return MenuRequest::Verdict::Pass;
        // The same key closes its pop-up; the other closes it and opens its own.
        return static_cast<int>(message.wParam) == key ? MenuRequest::Verdict::Cancel
                                                       : MenuRequest::Verdict::CancelAndKeep;
    };
    bool ok = false;
    user::TrackMenu(request, &ok);
    bar->open = -1;
    // The owner may have destroyed the bar while the pop-up was open, so the window is looked up
    // again before it is repainted.
    if (user::FindWindowRecord(bar->window) != nullptr) InvalidateRect(bar->window, nullptr, FALSE);
}

// A soft key, or the pen on its half of the bar.
void Press(const std::shared_ptr<MenuBar>& bar, int key, bool byKey) {
    int index = ButtonOfKey(*bar, key);
    std::string fields = std::string("key=") + (key == 0 ? "left" : "right");
    const char* by = byKey ? " by=key" : " by=pen";
    if (index < 0) {
        Dev().Log("softkey", fields + " action=none" + by + " owner=" + user::WindowLabel(bar->parent));
        return;
    }
    const MenuBarButton& button = bar->buttons[static_cast<size_t>(index)];
    fields += " id=" + std::to_string(button.command);
    const char* action = !button.Enabled() ? "disabled" : button.subMenu != nullptr ? "menu" : "command";
    Dev().Log("softkey", fields + " action=" + action + by + " owner=" + user::WindowLabel(bar->parent));
    if (!button.Enabled()) return;
    if (button.subMenu != nullptr) {
        // The button keeps a bare handle, which the program can replace with SHCMBM_SETSUBMENU or
        // destroy. One that no longer names a menu opens nothing, though the journal line says
        // "menu".
        if (user::FindMenu(button.subMenu) != nullptr) OpenPopUp(bar, index, key, byKey);
        return;
    }
    // Sent, not posted: the owner has handled the command when this returns, and it may have
    // destroyed the bar meanwhile. Nothing may use the bar's window after this line.
    SendMessageW(bar->parent, WM_COMMAND, MAKEWPARAM(button.command, 0), reinterpret_cast<LPARAM>(bar->window));
}

// Which part of the bar a point of its window is on: 0 left, 1 right, 2 the input panel's button, -1 none.
int PartAt(const MenuBar& bar, LPARAM lParam) {
    RECT client{};
    GetClientRect(bar.window, &client);
    // The casts to short keep the sign. While the bar has the capture, the pen can be above it: y
    // = -5 arrives as 65531 in the high word and becomes -5 again, which lies in no part.
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    bool panel = InputPanelButton(bar);
    const device::SoftKeyPart parts[] = {device::SoftKeyPart::Left, device::SoftKeyPart::Right,
                                         device::SoftKeyPart::InputPanel};
    // The order of `parts` is the numbering the function returns, and 0 and 1 double as key
    // numbers for ButtonOfKey. Right and bottom edges are exclusive, so a point on the border of
    // two adjoining parts belongs to one of them.
    for (int part = 0; part < 3; ++part) {
        RECT r = device::SoftKeyPlace(client, parts[part], panel);
        if (at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom) return part;
    }
    return -1;
}

// Where a soft key's button lies in the bar's client area.
RECT KeyPlace(const MenuBar& bar, const Window& window, int key) {
    device::SoftKeyPart part = key == 0 ? device::SoftKeyPart::Left : device::SoftKeyPart::Right;
    return device::SoftKeyPlace(user::ClientRect(window), part, InputPanelButton(bar));
}

// The bar tells its buttons' texts by their index, the left one first.
struct BarTexts : user::ControlRecord {
    void VisibleTexts(HWND handle, std::vector<user::VisibleText>* texts) const override {
        std::shared_ptr<MenuBar> bar = BarOf(handle);
        Window* window = user::FindWindowRecord(handle);
        // SHCreateMenuBar attaches this record before it enters the bar in the map, so a window
        // without a bar is possible and has no texts.
        if (bar == nullptr || window == nullptr) return;
        for (int key = 0; key < 2; ++key) {
            int index = ButtonOfKey(*bar, key);
            if (index < 0) continue;
            const MenuBarButton& button = bar->buttons[static_cast<size_t>(index)];
            user::VisibleText text;
            text.text = button.text;
            text.rect = KeyPlace(*bar, *window, key);
            text.item = index;
            text.enabled = button.Enabled();
            texts->push_back(text);
        }
    }
};

// A button with a pop-up acts as soon as the pen touches it. A command button is only marked here
// and acts in OnPenUp, so the person can still slide off it.
void OnPenDown(const std::shared_ptr<MenuBar>& bar, LPARAM lParam) {
    int part = PartAt(*bar, lParam);
    if (part == 2) {
        SIPINFO info{};
        info.cbSize = sizeof info;
        // If the state cannot be read, the panel counts as down and the call below asks to raise
        // it.
        bool up = SipGetInfo(&info) && (info.fdwFlags & SIPF_ON);
        SipShowIM(up ? SIPF_OFF : SIPF_ON);
        return;
    }
    // The test for -1 must come before ButtonOfKey, which would take -1 for the right key.
    int index = part < 0 ? -1 : ButtonOfKey(*bar, part);
    if (index < 0) return;
    if (bar->buttons[static_cast<size_t>(index)].subMenu != nullptr) {
        Press(bar, part, false);
        return;
    }
    bar->pressed = index;
    // With the capture the bar gets the pen's release even when it happens outside its window;
    // otherwise `pressed` would stay set and the button would go on looking pressed.
    SetCapture(bar->window);
    InvalidateRect(bar->window, nullptr, FALSE);
}

void OnPenUp(const std::shared_ptr<MenuBar>& bar, LPARAM lParam) {
    int pressed = bar->pressed;
    // A release with nothing marked follows a touch on a pop-up button, on the input panel's
    // button or on no button at all.
    if (pressed < 0) return;
    // The mark and the capture are given up before Press, because the owner's handling of the
    // command can run further messages or destroy the bar.
    bar->pressed = -1;
    if (GetCapture() == bar->window) ReleaseCapture();
    InvalidateRect(bar->window, nullptr, FALSE);
    int part = PartAt(*bar, lParam);
    // The command goes out only if the pen is lifted on the button it touched: down on the left
    // and up on the right does nothing. A disabled button gets this far too and is stopped in
    // Press.
    if (part >= 0 && part < 2 && ButtonOfKey(*bar, part) == pressed) Press(bar, part, false);
}

void Paint(const MenuBar& bar) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(bar.window, &paint);
    RECT client{};
    GetClientRect(bar.window, &client);
    device::SoftKeyBar keys;
    keys.inputPanelButton = InputPanelButton(bar);
    device::SoftKey* sides[] = {&keys.left, &keys.right};
    for (int key = 0; key < 2; ++key) {
        int index = ButtonOfKey(bar, key);
        // A key without a button keeps the defaults of its SoftKey.
        if (index < 0) continue;
        const MenuBarButton& button = bar.buttons[static_cast<size_t>(index)];
        sides[key]->text = button.text;
        sides[key]->enabled = button.Enabled();
        // Two states look pressed: the pop-up of the button is open, or the pen is holding a
        // command button down.
        sides[key]->pressed = bar.open == index || bar.pressed == index;
    }
    device::PaintSoftKeys(dc, client, keys);
    EndPaint(bar.window, &paint);
}

// Finds a button by its index with TBIF_BYINDEX, else by its command. The index is compared
// unsigned, so a negative one becomes huge and fails. Of buttons sharing a command the first is
// found; -1 means none.
int FindButton(const MenuBar& bar, WPARAM which, DWORD mask) {
    if (mask & TBIF_BYINDEX) return which < bar.buttons.size() ? static_cast<int>(which) : -1;
    for (size_t i = 0; i < bar.buttons.size(); ++i)
        if (bar.buttons[i].command == static_cast<int>(which)) return static_cast<int>(i);
    return -1;
}

// TBIF_SIZE is accepted although no width is kept: setting it changes nothing and reading it gives
// 0.
constexpr DWORD kButtonInfoMask =
    TBIF_IMAGE | TBIF_TEXT | TBIF_STATE | TBIF_STYLE | TBIF_LPARAM | TBIF_COMMAND | TBIF_SIZE | TBIF_BYINDEX;

// Changes just the fields the mask names and leaves the others as they are. Unknown mask bits are
// noted and the rest is still applied.
LRESULT SetButtonInfo(MenuBar& bar, WPARAM which, const TBBUTTONINFOW* info) {
    if (info == nullptr || info->cbSize < sizeof(TBBUTTONINFOW)) return FALSE;
    if (info->dwMask & ~kButtonInfoMask)
        Dev().NoteUnmodelled("TB_SETBUTTONINFOW", "mask " + Hex(info->dwMask & ~kButtonInfoMask, 8));
    // The button is found before any field changes, so a call that sets TBIF_COMMAND names it by
    // its old command; later calls need the new one.
    int index = FindButton(bar, which, info->dwMask);
    if (index < 0) return FALSE;
    MenuBarButton& button = bar.buttons[static_cast<size_t>(index)];
    if (info->dwMask & TBIF_TEXT) button.text = info->pszText == nullptr ? std::wstring() : std::wstring(info->pszText);
    if (info->dwMask & TBIF_STATE) button.state = info->fsState;
    if (info->dwMask & TBIF_STYLE) button.style = info->fsStyle;
    if (info->dwMask & TBIF_IMAGE) button.image = info->iImage;
    if (info->dwMask & TBIF_LPARAM) button.lParam = info->lParam;
    if (info->dwMask & TBIF_COMMAND) button.command = info->idCommand;
    InvalidateRect(bar.window, nullptr, FALSE);
    return TRUE;
}

// Answers with the button's index, so failure has to be -1: 0 is the first button. SetButtonInfo
// answers TRUE or FALSE instead.
LRESULT GetButtonInfo(const MenuBar& bar, WPARAM which, TBBUTTONINFOW* info) {
    if (info == nullptr || info->cbSize < sizeof(TBBUTTONINFOW)) return -1;
    int index = FindButton(bar, which, info->dwMask);
    if (index < 0) return -1;
    const MenuBarButton& button = bar.buttons[static_cast<size_t>(index)];
    if ((info->dwMask & TBIF_TEXT) && info->pszText != nullptr && info->cchText > 0) {
        // cchText counts the closing zero. With room for 5, "Cancel" is cut to "Canc" and the zero
        // goes to position 4. The test for cchText > 0 above keeps the subtraction from wrapping
        // round.
        size_t count = std::min<size_t>(button.text.size(), static_cast<size_t>(info->cchText) - 1);
        std::copy(button.text.begin(), button.text.begin() + static_cast<std::ptrdiff_t>(count), info->pszText);
        info->pszText[count] = 0;
    }
    if (info->dwMask & TBIF_STATE) info->fsState = button.state;
    if (info->dwMask & TBIF_STYLE) info->fsStyle = button.style;
    if (info->dwMask & TBIF_IMAGE) info->iImage = button.image;
    if (info->dwMask & TBIF_LPARAM) info->lParam = button.lParam;
    if (info->dwMask & TBIF_COMMAND) info->idCommand = button.command;
    if (info->dwMask & TBIF_SIZE) info->cx = 0;
    return index;
}

// Mask 0 makes FindButton search by command. The pointer leads into the bar's vector of buttons
// and is good only while that vector does not grow or shrink.
MenuBarButton* ButtonOfCommand(MenuBar& bar, WPARAM command) {
    int index = FindButton(bar, command, 0);
    return index < 0 ? nullptr : &bar.buttons[static_cast<size_t>(index)];
}

LRESULT BarMessage(const std::shared_ptr<MenuBar>& bar, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case TB_SETBUTTONINFOW:
            return SetButtonInfo(*bar, wParam, reinterpret_cast<const TBBUTTONINFOW*>(lParam));
        case TB_GETBUTTONINFOW:
            return GetButtonInfo(*bar, wParam, reinterpret_cast<TBBUTTONINFOW*>(lParam));
        case TB_BUTTONCOUNT:
            return static_cast<LRESULT>(bar->buttons.size());
        case TB_ENABLEBUTTON: {
            MenuBarButton* button = ButtonOfCommand(*bar, wParam);
            if (button == nullptr) return FALSE;
            // Just the enabled bit is touched, so the button's other state bits survive.
            if (LOWORD(lParam))
                button->state |= TBSTATE_ENABLED;
            else
                button->state &= static_cast<BYTE>(~TBSTATE_ENABLED);
            InvalidateRect(bar->window, nullptr, FALSE);
            return TRUE;
        }
        case SHCMBM_GETSUBMENU: {
            // This message carries the command in lParam, while SHCMBM_SETSUBMENU below carries it
            // in wParam and the menu in lParam.
            MenuBarButton* button = ButtonOfCommand(*bar, static_cast<WPARAM>(lParam));
            return button == nullptr ? 0 : reinterpret_cast<LRESULT>(button->subMenu);
        }
        case SHCMBM_SETSUBMENU: {
            MenuBarButton* button = ButtonOfCommand(*bar, wParam);
            if (button == nullptr) return 0;
            // The old pop-up is handed back and not destroyed. No repaint is needed, since Paint
            // draws nothing that depends on the pop-up.
            HMENU previous = button->subMenu;
            button->subMenu = reinterpret_cast<HMENU>(lParam);
            return reinterpret_cast<LRESULT>(previous);
        }
        case SHCMBM_GETMENU:
            return reinterpret_cast<LRESULT>(bar->menu);
        default:
            Dev().NoteUnmodelled("menu bar", "message " + Hex(message, 4));
            return 0;
    }
}

LRESULT CALLBACK BarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<MenuBar> bar = BarOf(window);
    // Messages that arrive while CreateWindowExW is still running find no bar in the map yet and
    // get the default handling. From then on the local reference keeps the bar alive through the
    // whole message, even when WM_DESTROY comes in the middle of it.
    if (bar == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
        case kSoftKeyMessage:
            Press(bar, static_cast<int>(wParam), true);
            return 0;
        case WM_LBUTTONDOWN:
            OnPenDown(bar, lParam);
            return 0;
        case WM_LBUTTONUP:
            OnPenUp(bar, lParam);
            return 0;
        case WM_MOUSEMOVE:
            return 0;
        case WM_PAINT:
            Paint(*bar);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the bar covers its whole window
        case WM_SETTINGCHANGE:
        case WM_DISPLAYCHANGE: {
            // After a turn of the screen the bar lies across the new bottom.
            RECT place = BarRect();
            SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_DESTROY:
            // A program can get this handle with SHCMBM_GETMENU and destroy it itself, hence the
            // check that it still names a menu. Destroying it takes its pop-ups along, so the
            // buttons' own handles need no cleaning up.
            if (bar->menu != nullptr && user::FindMenu(bar->menu) != nullptr) DestroyMenu(bar->menu);
            Bars(Dev()).erase(reinterpret_cast<uintptr_t>(window));
            return 0;
        default:
            // The toolbar and SHCMBM messages lie in the range a window class defines for itself.
            // kSoftKeyMessage is above WM_APP and so cannot be mistaken for one of them.
            if (message >= WM_USER && message < WM_APP) return BarMessage(bar, message, wParam, lParam);
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The buttons and menu an SHMENUBAR resource names; false with the error set.
bool LoadBar(const SHMENUBARINFO& info, MenuBar* bar) {
    Device& device = Dev();
    DWORD error = 0;
    const std::vector<gdi::Resource>* resources =
        gdi::ModuleResources(Dev(), info.hInstRes, "SHCreateMenuBar", &error);
    if (resources == nullptr) return Fail(error);
    const gdi::Resource* data =
        gdi::FindResourceIn(*resources, gdi::kResourceData, gdi::ResourceName::Id(static_cast<uint16_t>(info.nToolBarId)));
    if (data == nullptr) return Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
    MenuBarTemplate parsed;
    std::string why;
    // A resource that is there but cannot be read is reported in the journal with the reason, as
    // the caller only learns ERROR_RESOURCE_DATA_NOT_FOUND.
    if (!ParseMenuBarTemplate(data->data, &parsed, &why)) {
        device.LogAs("device", "resource-error",
                     "process=" + device.ActorLabel() + " menubar=" + std::to_string(info.nToolBarId) +
                         " reason=" + Quote(why));
        return Fail(ERROR_RESOURCE_DATA_NOT_FOUND);
    }
    // The menu is loaded only if some button takes a pop-up from it. A bar of plain command
    // buttons therefore works even when its template names no existing menu.
    bool wantsMenu = std::any_of(parsed.buttons.begin(), parsed.buttons.end(),
                                 [](const MenuBarTemplate::Button& b) { return b.subMenu != NOMENU; });
    if (wantsMenu) {
        bar->menu = LoadMenuW(info.hInstRes, MAKEINTRESOURCEW(parsed.menu));
        // Returns without Fail so that the error LoadMenuW left stays in place.
        if (bar->menu == nullptr) return FALSE;
    }
    // The template's order is kept, and it decides the keys: the first button becomes the left
    // one, the second the right one.
    for (const MenuBarTemplate::Button& source : parsed.buttons) {
        MenuBarButton button;
        button.command = source.command;
        button.image = source.image;
        button.state = source.state;
        button.style = source.style;
        // Text 0 means a button without text. The result of the search is not looked at, so a
        // missing string does not make the bar fail.
        if (source.text != 0) gdi::FindString(*resources, source.text, &button.text);
        // The pop-up stays part of the bar's menu and lives only as long as that does.
        if (source.subMenu != NOMENU) button.subMenu = GetSubMenu(bar->menu, source.subMenu);
        bar->buttons.push_back(button);
    }
    return true;
}

}  // namespace

// The pointer is lent: the map owns the bar, and it can be gone once the window is destroyed.
MenuBar* FindMenuBar(Device& device, HWND window) {
    auto& bars = Bars(device);
    auto found = bars.find(reinterpret_cast<uintptr_t>(window));
    return found == bars.end() ? nullptr : found->second.get();
}

// Finds the bar that serves a top-level window, also when the bar's parent is a child somewhere
// inside it. Hidden bars are passed over, so soft keys do not reach them. Of several visible ones
// the first in the order of handle values is taken.
MenuBar* MenuBarOf(Device& device, HWND topLevel) {
    if (topLevel == nullptr) return nullptr;
    for (auto& [value, bar] : Bars(device)) {
        Window* window = user::FindWindowRecord(bar->window);
        if (window == nullptr || !(window->style & WS_VISIBLE)) continue;
        if (user::TopLevelOf(bar->parent) == topLevel) return bar.get();
    }
    return nullptr;
}

bool SoftKeyButtonPlace(Device& device, HWND foreground, int key, RECT* onScreen) {
    MenuBar* bar = MenuBarOf(device, foreground);
    Window* window = bar == nullptr ? nullptr : user::FindWindowRecord(bar->window);
    // On failure `onScreen` is left untouched.
    if (window == nullptr || ButtonOfKey(*bar, key) < 0) return false;
    RECT place = KeyPlace(*bar, *window, key);
    // KeyPlace answers in the bar's client coordinates. With the client origin at (0, 294), a
    // key's top of 0 becomes 294 on the screen.
    POINT origin = user::ClientOrigin(*window);
    *onScreen = RECT{place.left + origin.x, place.top + origin.y, place.right + origin.x, place.bottom + origin.y};
    return true;
}

// Posts the key to the bar's own thread, because Press sends messages and tracks a menu there. It
// also lets the watch function of an open pop-up see the key in the queue. A key without a button
// is posted all the same and Press records it as "none"; false means that no visible bar could
// take it.
bool SoftKeyToMenuBar(Device& device, HWND foreground, int key) {
    MenuBar* bar = MenuBarOf(device, foreground);
    if (bar == nullptr) return false;
    Window* window = user::FindWindowRecord(bar->window);
    if (window == nullptr || window->thread == nullptr) return false;
    return user::PostInternal(*window->thread, bar->window, kSoftKeyMessage, static_cast<WPARAM>(key), 0);
}

}  // namespace sim::shell

BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* info) {
    using namespace sim;
    Device& device = Dev();
    if (info == nullptr || info->cbSize < sizeof(SHMENUBARINFO)) return shell::Fail(ERROR_INVALID_PARAMETER);
    // Cleared ahead of the remaining checks, so that every failure from here on leaves the caller
    // with a null handle.
    info->hwndMB = nullptr;
    Window* parent = user::FindWindowRecord(info->hwndParent);
    // The window is created in the calling thread, and this check makes that the owner's thread as
    // well.
    if (parent == nullptr || parent->thread != device.CurrentThread()) return shell::Fail(ERROR_INVALID_WINDOW_HANDLE);
    // Unmodelled flags refuse the call, while button images just below are only noted and the bar
    // is made without them.
    if (info->dwFlags & ~shell::kModelledFlags) {
        device.NoteUnmodelled("SHCreateMenuBar", "flags " + Hex(info->dwFlags & ~shell::kModelledFlags, 8));
        return shell::Fail(ERROR_NOT_SUPPORTED);
    }
    if (info->nBmpId != 0 || info->cBmpImages != 0) device.NoteUnmodelled("SHCreateMenuBar", "button images");
    auto bar = std::make_shared<MenuBar>();
    bar->parent = info->hwndParent;
    bar->flags = info->dwFlags;
    // An empty bar skips the resources altogether, so nToolBarId does not have to name one.
    if (!(info->dwFlags & SHCMBF_EMPTYBAR) && !shell::LoadBar(*info, bar.get())) {
        // The error is saved first because DestroyMenu may set its own.
        DWORD error = GetLastError();
        if (bar->menu != nullptr) DestroyMenu(bar->menu);
        SetLastError(error);
        return FALSE;
    }
    // The class has to exist before CreateWindowExW names it.
    user::EnsureSystemClass(shell::kBarClass, &shell::BarProc);
    RECT place = shell::BarRect();
    HWND window = CreateWindowExW(WS_EX_NOACTIVATE, shell::kBarClass, L"", WS_POPUP, place.left, place.top,
                                  place.right - place.left, place.bottom - place.top, info->hwndParent, nullptr,
                                  info->hInstRes, nullptr);
    if (window == nullptr) {
        // The bar is not in the map yet, so no WM_DESTROY would free the menu; it has to be done
        // here.
        if (bar->menu != nullptr) DestroyMenu(bar->menu);
        return FALSE;
    }
    bar->window = window;
    user::AttachControl<shell::BarTexts>(window);
    // From here on BarProc handles the window's messages as a bar. This must come before
    // ShowWindow, or the first painting would get the default handling.
    shell::Bars(device)[reinterpret_cast<uintptr_t>(window)] = bar;
    device.Log("menubar", "owner=" + user::WindowLabel(info->hwndParent) + " resource=" +
                              ((info->dwFlags & SHCMBF_EMPTYBAR) ? std::string("none") : std::to_string(info->nToolBarId)) +
                              " buttons=" + std::to_string(bar->buttons.size()));
    // SW_SHOWNA shows the bar without activating it, so the owner stays the active window.
    if (!(info->dwFlags & SHCMBF_HIDDEN)) ShowWindow(window, SW_SHOWNA);
    info->hwndMB = window;
    return TRUE;
}
