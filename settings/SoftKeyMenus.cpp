/*
 * Builds the main dialog's menu bar from a resource and fills its two pop-ups from the row tables.
 * CreateSoftKeyMenus captions each soft key, takes its pop-up without the placeholder and appends
 * the rows; on the right the option menus come first. The bar and both menu handles go into the
 * program state, where UpdateAddButtonItem later finds the left one.
 */
#include "settings/SoftKeyMenus.h"

#include <string.h>

#include "config/LanguageFile.h"
#include "config/WideText.h"
#include "resources/SettingsResourceIds.h"
#include "settings/ButtonList.h"
#include "settings/OptionMenus.h"
#include "settings/SettingsProgram.h"

enum {
    STRING_LEFT_SOFTKEY = 320,
    STRING_RIGHT_SOFTKEY = 339,
    STRING_EXCEPTIONS = 323,
    STRING_ADD_BUTTON = 324,
    STRING_SAVE_AND_QUIT = 332,
    STRING_QUIT_UNSAVED = 333,
    STRING_ABOUT = 334,
    STRING_EXPORT_SUMMARY = 335,
    STRING_ACTION_MENU = 336,
    NO_TEXT = 0
};

// A pop-up's items: a command and its text, or a separator (NO_TEXT).
struct MenuRow {
    UINT id;
    WORD text;
};
static const MenuRow kLeftRows[] = {
    {COMMAND_ABOUT, STRING_ABOUT},
    {0, NO_TEXT},
    {COMMAND_EXPORT_SUMMARY, STRING_EXPORT_SUMMARY},
    {COMMAND_ADD_BUTTON, STRING_ADD_BUTTON},
    {0, NO_TEXT},
    {COMMAND_QUIT_UNSAVED, STRING_QUIT_UNSAVED},
    {COMMAND_SAVE_AND_QUIT, STRING_SAVE_AND_QUIT},
};
static const MenuRow kRightRows[] = {
    {COMMAND_EXCEPTIONS, STRING_EXCEPTIONS},
    {COMMAND_ACTION_MENU, STRING_ACTION_MENU},
};

static void SetCaption(HWND bar, UINT button, WORD text) {
    WCHAR caption[LANGUAGE_TEXT_CHARS + 1];
    // The text is copied because pszText is a writable pointer.
    CopyBounded(caption, GetString(text), LANGUAGE_TEXT_CHARS + 1);
    TBBUTTONINFOW info;
    info.cbSize = sizeof info;
    // Only the members that dwMask names are used, so the rest of info can stay unset.
    info.dwMask = TBIF_TEXT;
    info.pszText = caption;
    info.cchText = 0;
    SendMessageW(bar, TB_SETBUTTONINFOW, button, reinterpret_cast<LPARAM>(&info));
}

// The button's pop-up without the resource's placeholder.
static HMENU EmptiedPopUp(HWND bar, UINT button) {
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETSUBMENU, 0, button));
    // The placeholder sits at position 0 and must go before rows are appended, or it would stay as
    // the first item.
    if (menu != NULL) RemoveMenu(menu, 0, MF_BYPOSITION);
    return menu;
}

static void AppendRows(HMENU menu, const MenuRow* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (rows[i].text == NO_TEXT) AppendMenuW(menu, MF_SEPARATOR, 0, NULL);
        else AppendMenuW(menu, MF_STRING, rows[i].id, GetString(rows[i].text));
    }
}

bool CreateSoftKeyMenus(HWND dialog) {
    SettingsProgramState* program = SettingsProgram();
    SHMENUBARINFO info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    info.hwndParent = dialog;
    info.dwFlags = SHCMBF_HIDESIPBUTTON;
    info.nToolBarId = IDR_SETTINGS_MENUBAR;
    info.hInstRes = program->instance;
    if (!SHCreateMenuBar(&info)) return false;
    HWND bar = info.hwndMB;
    program->menuBar = bar;
    SetCaption(bar, IDM_LEFT_SOFTKEY, STRING_LEFT_SOFTKEY);
    program->leftMenu = EmptiedPopUp(bar, IDM_LEFT_SOFTKEY);
    // A pop-up that was not found is skipped, and the bar still counts as made.
    if (program->leftMenu != NULL) AppendRows(program->leftMenu, kLeftRows, sizeof kLeftRows / sizeof kLeftRows[0]);
    SetCaption(bar, IDM_RIGHT_SOFTKEY, STRING_RIGHT_SOFTKEY);
    program->rightMenu = EmptiedPopUp(bar, IDM_RIGHT_SOFTKEY);
    if (program->rightMenu != NULL) {
        BuildOptionMenus(program->rightMenu);
        AppendRows(program->rightMenu, kRightRows, sizeof kRightRows / sizeof kRightRows[0]);
    }
    return true;
}

void UpdateAddButtonItem() {
    HMENU left = SettingsProgram()->leftMenu;
    if (left == NULL) return;
    // At MAX_KEYS buttons the item is greyed and at one fewer it is enabled again, so this has to
    // run after a change of the button count.
    UINT state = ButtonCount() >= MAX_KEYS ? MF_GRAYED : MF_ENABLED;
    EnableMenuItem(left, COMMAND_ADD_BUTTON, MF_BYCOMMAND | state);
}
