// What the menu bar tests' program does with its window: the menu bars of
// tests/platform/MenuResources.rc, filled in code as a settings program
// fills its soft keys' pop-ups. Runs in the program (MenuFixture.h).
#pragma once

#include "platform/MenuResources.h"
#include "platform/user/MenuFixture.h"

// The bar made last, for the tests to send it messages.
inline HWND& LastBar() {
    static HWND bar = nullptr;
    return bar;
}

inline HWND CreateBar(HWND window, UINT resource, DWORD flags) {
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = window;
    info.dwFlags = flags;
    info.nToolBarId = resource;
    info.hInstRes = Program().instance;
    EXPECT_TRUE(SHCreateMenuBar(&info)) << GetLastError();
    LastBar() = info.hwndMB;
    return info.hwndMB;
}

inline void SetCaption(HWND bar, int command, const wchar_t* text) {
    TBBUTTONINFOW button{};
    button.cbSize = sizeof button;
    button.dwMask = TBIF_TEXT;
    button.pszText = const_cast<LPWSTR>(text);
    SendMessageW(bar, TB_SETBUTTONINFOW, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&button));
}

inline HMENU PopUpOf(HWND bar, int command) {
    return reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, command));
}

inline HMENU SubMenu(HMENU into, const wchar_t* caption, const wchar_t* const* items, int count, UINT firstId) {
    HMENU sub = CreatePopupMenu();
    for (int i = 0; i < count; ++i) AppendMenuW(sub, MF_STRING, firstId + static_cast<UINT>(i), items[i]);
    AppendMenuW(into, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), caption);
    return sub;
}

// The two soft keys of a settings program: a menu of commands on the left,
// on the right sub-menus of options with radio and check marks, a greyed
// one, and two more commands.
inline void SettingsBar(HWND window) {
    HWND bar = CreateBar(window, IDR_BAR, SHCMBF_HIDESIPBUTTON);
    SetCaption(bar, IDM_BAR_LEFT, L"Menu");
    SetCaption(bar, IDM_BAR_RIGHT, L"Options");
    HMENU left = PopUpOf(bar, IDM_BAR_LEFT);
    RemoveMenu(left, 0, MF_BYPOSITION);
    AppendMenuW(left, MF_STRING, 21203, L"About");
    AppendMenuW(left, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(left, MF_STRING, 21025, L"Export summary");
    AppendMenuW(left, MF_STRING, 21204, L"Add a button");
    AppendMenuW(left, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(left, MF_STRING, 21201, L"Quit without saving");
    AppendMenuW(left, MF_STRING, 21200, L"Save and quit");

    HMENU right = PopUpOf(bar, IDM_BAR_RIGHT);
    RemoveMenu(right, 0, MF_BYPOSITION);
    const wchar_t* languages[] = {L"English", L"Deutsch", L"Fran\u00E7ais", L"Espa\u00F1ol"};
    HMENU language = SubMenu(right, L"Language", languages, 4, 21000);
    CheckMenuRadioItem(language, 0, 3, 0, MF_BYPOSITION);
    const wchar_t* sensors[] = {L"Off", L"Battery", L"Charger"};
    CheckMenuRadioItem(SubMenu(right, L"Charge sensor", sensors, 3, 21110), 0, 2, 1, MF_BYPOSITION);
    const wchar_t* levels[] = {L"Off", L"5 %", L"10 %", L"15 %", L"20 %"};
    CheckMenuRadioItem(SubMenu(right, L"Critical charge", levels, 5, 21120), 0, 4, 2, MF_BYPOSITION);
    const wchar_t* volume[] = {L"On the desktop"};
    SubMenu(right, L"Volume keys", volume, 1, 21141);
    EnableMenuItem(right, 3, MF_BYPOSITION | MF_GRAYED);
    const wchar_t* turns[] = {L"Portrait", L"Landscape right", L"Upside down", L"Landscape left"};
    HMENU orientation = SubMenu(right, L"Orientation", turns, 4, 21161);
    for (UINT id : {21161u, 21162u, 21164u}) CheckMenuItem(orientation, id, MF_CHECKED);
    const wchar_t* options[] = {L"Hold at release", L"End hangs up", L"Notify", L"Clock on wake", L"Quick switch"};
    SubMenu(right, L"Options", options, 5, 21150);
    AppendMenuW(right, MF_STRING, 21102, L"Exceptions...");
    AppendMenuW(right, MF_STRING, 21104, L"Action menu...");
}
